import { Decoration, type EditorView } from "@codemirror/view";
import {
  DecorationCollector,
  drawnLines,
  forEachVisibleNode,
  liveDecorationLayer,
  markActive,
  markDim,
  selectionTouches,
} from "./live_layer";

const quoteLine = Decoration.line({ class: "cm-velora-quote" });

function buildQuotes(view: EditorView) {
  const { state } = view;
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    if (node.name === "Blockquote") {
      // Every line of the quote, lazy continuation lines included; a nested
      // quote puts the class on its lines once more.
      const drawn = drawnLines(view, state.doc.lineAt(node.from).number, state.doc.lineAt(node.to).number);
      for (let k = drawn.first; k <= drawn.last; k++) {
        out.addLine(state.doc.line(k).from, quoteLine);
      }
    } else if (node.name === "QuoteMark") {
      out.add(node.from, node.to, selectionTouches(state, node.from, node.to) ? markActive : markDim);
    }
  });
  return out.finish();
}

/** Quote lines on a tinted background with their `>` marks dimmed. */
export function quoteDecorations() {
  return liveDecorationLayer(buildQuotes);
}
