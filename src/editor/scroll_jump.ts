// A jump far into a long text, in two steps. The editor scrolls to a target
// by laying out the lines around it with estimated heights, measuring them
// and laying out again, and it recomputes that layout in every round as long
// as the visible part of the scroller (still showing the old place) is not
// covered. Each round then measures a few more lines at the edges, which
// moves the layout again, so on a long text the rounds run out before the
// scroll is carried out. Moving the scroller to the target's estimated place
// first lets the first layout cover what is shown; the exact scroll that
// follows then only corrects by the measured difference.
import type { SelectionRange } from "@codemirror/state";
import { EditorView } from "@codemirror/view";

export function scrollNearFirst(view: EditorView, pos: number, yMargin: number): void {
  const scroller = view.scrollDOM;
  // Where the document's top stands in the scroller's own coordinates.
  const documentOffset = view.documentTop - scroller.getBoundingClientRect().top + scroller.scrollTop;
  const target = view.lineBlockAt(pos).top + documentOffset - yMargin;
  const far = Math.abs(target - scroller.scrollTop) > scroller.clientHeight;
  if (far) scroller.scrollTop = Math.max(0, target);
}

/** Where a jump puts its target: a line's distance from the top edge, or the middle. */
export type JumpPlace = { y: "start"; yMargin: number } | { y: "center" };

/**
 * Selects `range` and scrolls its start to `place`, the layout done before
 * anything is painted. The editor carries out a far scroll in its next
 * frame, in rounds of measuring and scrolling, and the lines it draws last
 * are measured only in the frame after: the target would be painted first
 * where the scroll was passing through, then move. Both rounds run here
 * instead (asking for coordinates runs a pending layout).
 */
export function jumpTo(view: EditorView, range: SelectionRange, place: JumpPlace): void {
  const pos = range.from;
  scrollNearFirst(view, pos, place.y === "center" ? view.scrollDOM.clientHeight / 2 : place.yMargin);
  view.dispatch({ selection: range, effects: EditorView.scrollIntoView(pos, place) });
  for (let round = 0; round < SETTLING_ROUNDS; round++) {
    view.requestMeasure();
    view.coordsAtPos(pos);
  }
}

const SETTLING_ROUNDS = 2;
