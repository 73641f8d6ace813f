// A jump far into a long text, in two steps. The editor scrolls to a target
// by laying out the lines around it with estimated heights, measuring them
// and laying out again, and it recomputes that layout in every round as long
// as the visible part of the scroller (still showing the old place) is not
// covered. Each round then measures a few more lines at the edges, which
// moves the layout again, so on a long text the rounds run out before the
// scroll is carried out. Moving the scroller to the target's estimated place
// first lets the first layout cover what is shown; the exact scroll that
// follows then only corrects by the measured difference.
import type { EditorView } from "@codemirror/view";

export function scrollNearFirst(view: EditorView, pos: number, yMargin: number): void {
  const scroller = view.scrollDOM;
  // Where the document's top stands in the scroller's own coordinates.
  const documentOffset = view.documentTop - scroller.getBoundingClientRect().top + scroller.scrollTop;
  const target = view.lineBlockAt(pos).top + documentOffset - yMargin;
  const far = Math.abs(target - scroller.scrollTop) > scroller.clientHeight;
  if (far) scroller.scrollTop = Math.max(0, target);
}
