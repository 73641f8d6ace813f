// Where a view is scrolled, kept with a document's editor state so that the
// document comes back showing what it showed. The place is a text position
// (the first line at the top edge) and how far that line was scrolled past
// the edge: pixel offsets alone would point elsewhere once the lines above
// are measured differently.
import type { StateEffect, Text } from "@codemirror/state";
import { EditorView } from "@codemirror/view";

export interface ScrollSpot {
  // The editor's own record of the place, valid for this text only.
  readonly snapshot: StateEffect<unknown>;
  readonly doc: Text;
  // Start of the line at the top edge of the scroller.
  readonly pos: number;
  // How many pixels of that line lay above the edge.
  readonly into: number;
  // The scroller's offset, for records that keep a number only.
  readonly scrollTop: number;
}

export function scrollSpot(view: EditorView): ScrollSpot {
  const scroller = view.scrollDOM;
  const top = scroller.getBoundingClientRect().top - view.documentTop;
  const block = view.lineBlockAtHeight(Math.max(0, top));
  return {
    snapshot: view.scrollSnapshot(),
    doc: view.state.doc,
    pos: block.from,
    into: Math.max(0, top - block.top),
    scrollTop: scroller.scrollTop,
  };
}

/**
 * Shows the view's state at the kept place, or, for a document shown for
 * the first time, at its top with the caret in view.
 */
export function restoreScrollSpot(view: EditorView, spot: ScrollSpot | null): void {
  if (spot === null) {
    view.scrollDOM.scrollTop = 0;
    view.dispatch({ effects: EditorView.scrollIntoView(view.state.selection.main.head, { y: "nearest" }) });
    return;
  }
  if (view.state.doc === spot.doc) {
    view.dispatch({ effects: spot.snapshot });
    return;
  }
  // The text changed meanwhile (a reload from disk): the same line, as near as it still stands.
  const pos = Math.min(spot.pos, view.state.doc.length);
  view.dispatch({ effects: EditorView.scrollIntoView(pos, { y: "start", yMargin: -spot.into }) });
}
