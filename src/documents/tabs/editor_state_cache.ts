// The complete editor state (text, selection, undo history) of every tab that
// has been switched away from, so that coming back restores the editor as it
// was left. An entry lives until its tab closes; nothing else evicts it.
import type { EditorState } from "@codemirror/state";

const states = new Map<string, EditorState>();

export const EditorStateCache = {
  put(tabId: string, state: EditorState): void {
    states.set(tabId, state);
  },
  get(tabId: string): EditorState | undefined {
    return states.get(tabId);
  },
  remove(tabId: string): void {
    states.delete(tabId);
  },
  // Tests start every case from an empty cache.
  clear(): void {
    states.clear();
  },
};
