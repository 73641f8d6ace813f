// Keeps the outline in step with the editor. Typing rebuilds the list once,
// 200 ms after the last keystroke (the rebuild rescans what the edits since
// the last one touched and makes no heading the panel does not draw); caret
// moves only move the active mark, at once.
import type { EditorView } from "@codemirror/view";
import { updateActiveHeading } from "./active_heading";
import { headingList } from "./heading_index";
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
  OutlineStore.getState().setItems(headingList(view.state));
  updateActiveHeading(view);
}

export function scheduleOutlineUpdate(view: EditorView, docChanged: boolean, selectionSet: boolean): void {
  if (docChanged) {
    // The active mark waits for the rebuild: the list may still hold
    // positions of the text before this edit.
    cancelPendingRebuild();
    window.__veloraOutlineTimer = setTimeout(() => {
      window.__veloraOutlineTimer = undefined;
      rebuild(view);
    }, OUTLINE_REBUILD_DELAY_MS);
  } else if (selectionSet) {
    updateActiveHeading(view);
  }
}

// Rebuilds at once, and drops a rebuild still pending for another document.
export function refreshOutline(view: EditorView): void {
  cancelPendingRebuild();
  rebuild(view);
}
