// Moves the editor to a heading chosen in the outline.
import { EditorSelection } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import { jumpTo } from "../scroll_jump";
import { updateActiveHeading } from "./active_heading";

// Room left above the heading so that it does not stick to the top edge.
const HEADING_TOP_MARGIN_PX = 48;

export function jumpToHeading(view: EditorView, from: number): void {
  // The list may be up to one rebuild behind the text, so its positions can
  // lie past the end of a text that has just shrunk.
  const pos = Math.min(Math.max(0, from), view.state.doc.length);
  jumpTo(view, EditorSelection.cursor(pos), { y: "start", yMargin: HEADING_TOP_MARGIN_PX });
  view.focus();
  updateActiveHeading(view);
}
