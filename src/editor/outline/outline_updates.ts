// Keeps the outline in step with the editor. Typing rebuilds the list once,
// 200 ms after the last keystroke, because extraction walks the whole tree;
// caret moves only move the active mark, at once.
import type { EditorView } from "@codemirror/view";
import { updateActiveHeading } from "./active_heading";
import { extractOutline } from "./extract_outline";
import { OutlineStore } from "./outline_store";

export const OUTLINE_REBUILD_DELAY_MS = 200;

declare global {
  interface Window {
    // The one pending rebuild of the window, whichever view scheduled it.
    __veloraOutlineTimer?: ReturnType<typeof setTimeout>;
  }
}

function cancelPendingRebuild(): void {
  if (window.__veloraOutlineTimer !== undefined) clearTimeout(window.__veloraOutlineTimer);
  window.__veloraOutlineTimer = undefined;
}

function rebuild(view: EditorView): void {
  OutlineStore.getState().setItems(extractOutline(view.state));
  updateActiveHeading(view);
}

export function scheduleOutlineUpdate(view: EditorView, docChanged: boolean, selectionSet: boolean): void {
  if (docChanged) {
    // The active mark waits for the rebuild: the list may still hold
    // positions of the text before this edit.
    scheduleOutlineRebuild(view);
  } else if (selectionSet) {
    updateActiveHeading(view);
  }
}

// Replaces any pending rebuild with one 200 ms from now. Also used when the
// background parse has reached further into the text: a document is only
// parsed in full some time after it is shown, and until then the list would
// miss the headings of its later part.
export function scheduleOutlineRebuild(view: EditorView): void {
  cancelPendingRebuild();
  window.__veloraOutlineTimer = setTimeout(() => {
    window.__veloraOutlineTimer = undefined;
    rebuild(view);
  }, OUTLINE_REBUILD_DELAY_MS);
}

// Rebuilds at once, and drops a rebuild still pending for another document.
export function refreshOutline(view: EditorView): void {
  cancelPendingRebuild();
  rebuild(view);
}
