// Moves the editor to a heading chosen in the outline.
import { EditorView } from "@codemirror/view";
import { scrollNearFirst } from "../scroll_jump";
import { updateActiveHeading } from "./active_heading";

// Room left above the heading so that it does not stick to the top edge.
const HEADING_TOP_MARGIN_PX = 48;

export function jumpToHeading(view: EditorView, from: number): void {
  // The list may be up to one rebuild behind the text, so its positions can
  // lie past the end of a text that has just shrunk.
  const pos = Math.min(Math.max(0, from), view.state.doc.length);
  scrollNearFirst(view, pos, HEADING_TOP_MARGIN_PX);
  view.dispatch({
    selection: { anchor: pos },
    effects: EditorView.scrollIntoView(pos, { y: "start", yMargin: HEADING_TOP_MARGIN_PX }),
  });
  settleBeforePaint(view, pos);
  view.focus();
  updateActiveHeading(view);
}

// The editor carries out a far scroll in its next frame, in rounds of
// measuring and scrolling, and the lines it draws last are measured only in
// the frame after: the heading would be painted first where the scroll was
// passing through, then move. Both rounds of layout are done here instead,
// before anything is painted (asking for coordinates runs a pending layout).
const SETTLING_ROUNDS = 2;

function settleBeforePaint(view: EditorView, pos: number): void {
  for (let round = 0; round < SETTLING_ROUNDS; round++) {
    view.requestMeasure();
    view.coordsAtPos(pos);
  }
}
