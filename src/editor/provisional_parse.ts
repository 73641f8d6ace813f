// Gives the drawn lines a provisional tree (provisional_tree.ts) whenever
// the parser's own tree stops short of them: after a jump, after scrolling
// ahead of the parser, or on opening a long text far down. While the
// parser's tree covers the drawn lines, an update costs one comparison.
// An edit asks for no window: one in place is parsed again with the edit
// (provisional_tree.ts), and without one the parser had the drawn lines
// before the edit and reads them again from its own earlier tree.
import type { Extension, Text } from "@codemirror/state";
import { type EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import { needsWindow, provisionalTree, setProvisionalTree, windowFor } from "./provisional_tree";

const provisionalParse = ViewPlugin.fromClass(
  class {
    private queued = false;
    // The drawn lines for which no window could be found: not looked for again until they change.
    private missed: { doc: Text; from: number; to: number } | null = null;

    constructor(private readonly view: EditorView) {
      this.check();
    }

    update(update: ViewUpdate): void {
      if (!update.docChanged) this.check();
    }

    private wanted(): boolean {
      const { state, viewport } = this.view;
      if (!needsWindow(state, viewport)) return false;
      const missed = this.missed;
      return !(missed && missed.doc === state.doc && missed.from === viewport.from && missed.to === viewport.to);
    }

    private check(): void {
      if (this.queued || !this.wanted()) return;
      // An update may not start another; the window is handed over right
      // after this one, before the frame is painted.
      this.queued = true;
      queueMicrotask(() => this.run());
    }

    private run(): void {
      this.queued = false;
      if (!this.view.dom.isConnected || !this.wanted()) return;
      const { state, viewport } = this.view;
      const window = windowFor(state, viewport);
      if (window === null) this.missed = { doc: state.doc, from: viewport.from, to: viewport.to };
      else this.view.dispatch({ effects: setProvisionalTree.of(window) });
    }
  },
);

/** The provisional tree and the plugin that keeps it over the drawn lines. */
export const provisionalStyling: Extension = [provisionalTree, provisionalParse];
