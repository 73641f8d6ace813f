import { Decoration } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import type { DrawnDocument } from "./live_layer";
import { addMarkupRun, DecorationCollector, forEachVisibleNode, liveDecorationLayer } from "./live_layer";
import { markVisibility } from "./mark_visibility";

const spanStyles: Record<string, Decoration> = {
  StrongEmphasis: Decoration.mark({ class: "cm-velora-strong" }),
  Emphasis: Decoration.mark({ class: "cm-velora-em" }),
  Strikethrough: Decoration.mark({ class: "cm-velora-strike" }),
};

function decorateSpan(
  out: DecorationCollector,
  view: DrawnDocument,
  node: SyntaxNodeRef,
  marksShown: boolean,
): void {
  out.add(node.from, node.to, spanStyles[node.name]);
  for (let mark = node.node.firstChild; mark; mark = mark.nextSibling) {
    if (mark.name !== "EmphasisMark" && mark.name !== "StrikethroughMark") continue;
    // Each mark answers to its own line, so in a span broken over two lines
    // the mark on the line being edited shows while the other stays hidden.
    addMarkupRun(out, view.state, mark, { marksShown, owner: node });
  }
}

// Exported for the tests, which run it over a plain state.
export function buildEmphasis(view: DrawnDocument) {
  const marksShown = view.state.facet(markVisibility);
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    if (node.name in spanStyles) decorateSpan(out, view, node, marksShown);
  });
  return out.finish();
}

/** Strong, emphasised and struck-through spans; their marks hidden away from the caret. */
export function emphasisDecorations() {
  return liveDecorationLayer(buildEmphasis);
}
