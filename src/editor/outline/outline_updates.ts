// Keeps the outline in step with the editor. Typing rebuilds the list once,
// 200 ms after the last keystroke (the rebuild rescans what the edits since
// the last one touched and makes no heading the panel does not draw); caret
// moves only move the active mark, at once. A long text shown for the first
// time is scanned once it has been painted, so that its headings do not
// hold back the first sight of it.
import type { EditorView } from "@codemirror/view";
import { updateActiveHeading } from "./active_heading";
import { headingList, headingsScanned } from "./heading_index";
import { OutlineStore } from "./outline_store";

export const OUTLINE_REBUILD_DELAY_MS = 200;

declare global {
  interface Window {
    // The one pending rebuild of the window, whichever view scheduled it.
    __veloraOutlineTimer?: ReturnType<typeof setTimeout>;
  }
}

// Texts shorter than this are scanned at once (a few milliseconds).
const SCAN_AFTER_PAINT_CHARS = 200_000;
let paintFrame = 0;

function cancelPendingRebuild(): void {
  if (window.__veloraOutlineTimer !== undefined) clearTimeout(window.__veloraOutlineTimer);
  window.__veloraOutlineTimer = undefined;
  if (paintFrame !== 0) cancelAnimationFrame(paintFrame);
  paintFrame = 0;
}

// What typing's timer runs: the list for the view's state, and the active mark.
export function rebuildOutline(view: EditorView): void {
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
      rebuildOutline(view);
    }, OUTLINE_REBUILD_DELAY_MS);
  } else if (selectionSet) {
    updateActiveHeading(view);
  }
}

// Rebuilds for the view's state, a document newly shown, and drops a
// rebuild still pending for another document.
export function refreshOutline(view: EditorView): void {
  cancelPendingRebuild();
  OutlineStore.getState().showDocument();
  if (headingsScanned(view.state) || view.state.doc.length < SCAN_AFTER_PAINT_CHARS) {
    rebuildOutline(view);
    return;
  }
  OutlineStore.getState().startReading();
  // An animation frame callback runs before its frame is painted, a task it queues after.
  paintFrame = requestAnimationFrame(() => {
    paintFrame = 0;
    window.__veloraOutlineTimer = setTimeout(() => {
      window.__veloraOutlineTimer = undefined;
      rebuildOutline(view);
    }, 0);
  });
}
