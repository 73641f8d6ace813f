// The complete editor state (text, selection, undo history) of every tab that
// has been switched away from, with where its view was scrolled, so that
// coming back restores the editor as it was left. An entry lives until its
// tab closes; nothing else evicts it.
import type { EditorState } from "@codemirror/state";
import type { ScrollSpot } from "../../editor/view_scroll";

interface CachedView {
  state: EditorState;
  scroll: ScrollSpot | null;
}

const views = new Map<string, CachedView>();

export const EditorStateCache = {
  // A state put without a scroll place keeps the one already kept (a reload
  // in the background changes the text, not where the tab was looking).
  put(tabId: string, state: EditorState, scroll?: ScrollSpot): void {
    views.set(tabId, { state, scroll: scroll ?? views.get(tabId)?.scroll ?? null });
  },
  get(tabId: string): EditorState | undefined {
    return views.get(tabId)?.state;
  },
  scrollOf(tabId: string): ScrollSpot | null {
    return views.get(tabId)?.scroll ?? null;
  },
  remove(tabId: string): void {
    views.delete(tabId);
  },
  // Tests start every case from an empty cache.
  clear(): void {
    views.clear();
  },
};
