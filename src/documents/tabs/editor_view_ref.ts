// The shell's reference to the single editor view. Operations read `current`
// at the moment they run: the view may not be mounted yet, and actions that
// run without an editor pass NO_EDITOR_VIEW.
import type { EditorView } from "@codemirror/view";
import { differsFrom } from "../../editor/unsaved_comparison";

export interface EditorViewRef {
  readonly current: EditorView | null;
}

export const NO_EDITOR_VIEW: EditorViewRef = { current: null };

// The editor's text now. While it is still the text last loaded or saved,
// or when no view is mounted, that is `loaded` itself: a tab switched away
// from keeps no second copy of an unchanged document (for a long one, as
// large as the file), and comparing the two later costs nothing.
export function currentText(view: EditorViewRef, loaded: string): string {
  const state = view.current?.state;
  if (!state || !differsFrom(state, loaded)) return loaded;
  return state.doc.toString();
}
