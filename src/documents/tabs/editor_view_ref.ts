// The shell's reference to the single editor view. Operations read `current`
// at the moment they run: the view may not be mounted yet, and actions that
// run without an editor pass NO_EDITOR_VIEW.
import type { EditorView } from "@codemirror/view";

export interface EditorViewRef {
  readonly current: EditorView | null;
}

export const NO_EDITOR_VIEW: EditorViewRef = { current: null };

// The editor's text now, or the given fallback when no view is mounted.
export function currentText(view: EditorViewRef, fallback: string): string {
  return view.current ? view.current.state.doc.toString() : fallback;
}
