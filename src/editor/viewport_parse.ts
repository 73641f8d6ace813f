// Brings the parse to the lines on the screen soon after a jump. The
// editor's own background parse works in short turns with pauses between
// them, so after a jump into the middle of a long text the lines there stay
// unstyled for seconds. This plugin parses up to the end of what is drawn
// in slices of a few tens of milliseconds, one after another, each in its
// own task so that keys pressed meanwhile are handled between them.
import { forceParsing, syntaxTree } from "@codemirror/language";
import { type EditorView, ViewPlugin } from "@codemirror/view";

const SLICE_MS = 40;

export const viewportParse = ViewPlugin.fromClass(
  class {
    private timer: ReturnType<typeof setTimeout> | null = null;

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
      if (this.timer === null && this.behind()) this.timer = setTimeout(() => this.slice(), 0);
    }

    private slice(): void {
      this.timer = null;
      if (!this.view.dom.isConnected || !this.behind()) return;
      if (!forceParsing(this.view, this.view.viewport.to, SLICE_MS)) this.schedule();
    }

    destroy(): void {
      if (this.timer !== null) clearTimeout(this.timer);
    }
  },
);
