// The shell's reference to the single editor view. Operations read `current`
// at the moment they run: the view may not be mounted yet, and actions that
// run without an editor pass NO_EDITOR_VIEW.
import type { Text } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";

export interface EditorViewRef {
  readonly current: EditorView | null;
}

export const NO_EDITOR_VIEW: EditorViewRef = { current: null };

// The editor's text now, or `loaded` when no view is mounted. Taking it
// copies nothing: the editor's text is an immutable tree that shares its
// unchanged lines with the text it was made from.
export function currentText(view: EditorViewRef, loaded: Text): Text {
  return view.current?.state.doc ?? loaded;
}
