import { type EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";

// The drawn cursor blinks by a timer that hides and shows its layer, twice
// per period. The editor's own blink is a never-ending style animation,
// which keeps the web view producing frames all the time: on a display
// without graphics acceleration that takes a good share of the processor
// away from typing. Like the animation, the blink starts over, shown, after
// every edit, caret move and change of focus, so a caret being moved or
// typed at stays visible.

function cursorLayer(view: EditorView): HTMLElement | null {
  return view.scrollDOM.querySelector(":scope > .cm-cursorLayer");
}

/** Blinks the cursor drawn by `drawSelection({ cursorBlinkRate: 0 })` with the given period. */
export function cursorBlink(periodMs: number) {
  return ViewPlugin.fromClass(
    class {
      private timer: ReturnType<typeof setInterval> | undefined;
      private shown = true;

      constructor(private readonly view: EditorView) {
        this.restart();
      }

      update(update: ViewUpdate): void {
        if (update.docChanged || update.selectionSet || update.focusChanged) this.restart();
      }

      destroy(): void {
        clearInterval(this.timer);
      }

      private restart(): void {
        clearInterval(this.timer);
        this.timer = undefined;
        this.show(true);
        // Without the focus no cursor is drawn, so there is nothing to blink.
        if (this.view.hasFocus) this.timer = setInterval(() => this.show(!this.shown), periodMs / 2);
      }

      private show(shown: boolean): void {
        this.shown = shown;
        const layer = cursorLayer(this.view);
        if (layer) layer.style.visibility = shown ? "" : "hidden";
      }
    },
  );
}
