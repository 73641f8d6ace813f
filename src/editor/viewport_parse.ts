// Brings the parse to the lines on the screen soon after a jump. The
// editor's own background parse works in short turns with pauses between
// them, so after a jump into the middle of a long text its tree reaches
// the lines there only after seconds (they are styled from a provisional
// parse meanwhile, but tables and link following read the parser's tree).
// This plugin parses up to the end of what is drawn in slices of a few tens
// of milliseconds, each in its own task after a drawn frame, so that keys
// pressed meanwhile are handled between them and the slices never hold
// back the frame that shows the jump.
import { forceParsing, syntaxTree } from "@codemirror/language";
import { type EditorView, ViewPlugin } from "@codemirror/view";

const SLICE_MS = 40;

export const viewportParse = ViewPlugin.fromClass(
  class {
    private timer: ReturnType<typeof setTimeout> | null = null;
    private frame = 0;

    constructor(private readonly view: EditorView) {
      this.schedule();
    }

    update(): void {
      this.schedule();
    }

    private behind(): boolean {
      return syntaxTree(this.view.state).length < this.view.viewport.to;
    }

    private schedule(): void {
      if (this.frame !== 0 || this.timer !== null || !this.behind()) return;
      this.frame = requestAnimationFrame(() => {
        this.frame = 0;
        this.timer = setTimeout(() => this.slice(), 0);
      });
    }

    private slice(): void {
      this.timer = null;
      if (!this.view.dom.isConnected || !this.behind()) return;
      if (!forceParsing(this.view, this.view.viewport.to, SLICE_MS)) this.schedule();
    }

    destroy(): void {
      if (this.frame !== 0) cancelAnimationFrame(this.frame);
      if (this.timer !== null) clearTimeout(this.timer);
    }
  },
);
