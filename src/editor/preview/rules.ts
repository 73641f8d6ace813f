import { Decoration, type EditorView } from "@codemirror/view";
import { DecorationCollector, forEachVisibleNode, liveDecorationLayer } from "./live_layer";

const ruleLine = Decoration.line({ class: "cm-velora-hr" });

function buildRules(view: EditorView) {
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    if (node.name === "HorizontalRule") out.addLine(view.state.doc.lineAt(node.from).from, ruleLine);
  });
  return out.finish();
}

/** A rule line drawn with a bottom border; its characters stay as typed. */
export function ruleDecorations() {
  return liveDecorationLayer(buildRules);
}
