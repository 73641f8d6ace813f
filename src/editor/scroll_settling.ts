// Makes sure the editor never stays blank after a long jump.
//
// A selection moved far with a request to scroll to it (the caret to the end
// of the text, a found match) first moves the scroller near its estimated
// place (scroll_jump.ts says why).
//
// After a scroll request far into a long text, the editor lays out the
// target's surroundings by estimated line heights, measures them, finds the
// heights different (headings are taller, fence lines hidden, wrapped
// paragraphs longer), lays out again around the corrected position, and so
// on. It gives up after a few rounds ("Measure loop restarted more than 5
// times") with the scroll request not yet carried out and no new measure
// scheduled: the lines are drawn around the target while the scroller still
// shows the old place, so only the caret remains until something scrolls.
// Each round measures more lines, so simply measuring again settles it; this
// plugin asks for that whenever the drawn lines miss the visible area.
import { type EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import { scrollNearFirst } from "./scroll_jump";

// Rounds of measuring asked for in a row before giving up (each is one frame).
const MAX_EXTRA_MEASURES = 20;

/** Whether the drawn lines reach into the part of the text the scroller shows. */
export function drawnLinesMissView(drawn: { top: number; bottom: number }, shown: { top: number; bottom: number }): boolean {
  if (shown.bottom <= shown.top) return false;
  return drawn.bottom <= shown.top || drawn.top >= shown.bottom;
}

function drawnRange(view: EditorView): { top: number; bottom: number } {
  const blocks = view.viewportLineBlocks;
  if (blocks.length === 0) return { top: 0, bottom: 0 };
  return { top: blocks[0].top, bottom: blocks[blocks.length - 1].bottom };
}

function shownRange(view: EditorView): { top: number; bottom: number } {
  const box = view.scrollDOM.getBoundingClientRect();
  return { top: box.top - view.documentTop, bottom: box.bottom - view.documentTop };
}

export const scrollSettling = ViewPlugin.fromClass(
  class {
    private frame = 0;
    private extra = 0;

    constructor(private readonly view: EditorView) {
      this.drawn = view.viewport;
    }

    // What was drawn before this update: a caret scrolled to inside it is
    // near, and needs no layout read (typing scrolls to the caret at every key).
    private drawn: { from: number; to: number };

    update(update: ViewUpdate): void {
      const head = update.state.selection.main.head;
      const far = update.docChanged ? false : head < this.drawn.from || head > this.drawn.to;
      if (far && update.transactions.some((tr) => tr.scrollIntoView)) {
        scrollNearFirst(this.view, head, this.view.scrollDOM.clientHeight / 2);
      }
      this.drawn = update.view.viewport;
      if (this.frame === 0) this.frame = requestAnimationFrame(() => this.check());
    }

    private check(): void {
      this.frame = 0;
      if (!this.view.dom.isConnected) return;
      if (!drawnLinesMissView(drawnRange(this.view), shownRange(this.view))) {
        this.extra = 0;
        return;
      }
      if (this.extra >= MAX_EXTRA_MEASURES) return;
      this.extra++;
      this.view.requestMeasure();
      this.frame = requestAnimationFrame(() => this.check());
    }

    destroy(): void {
      if (this.frame !== 0) cancelAnimationFrame(this.frame);
    }
  },
);
