import { Decoration } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import type { DrawnDocument } from "./live_layer";
import { addMarkupRun, DecorationCollector, drawnLines, forEachVisibleNode, liveDecorationLayer } from "./live_layer";
import { markVisibility } from "./mark_visibility";

const inlineCode = Decoration.mark({ class: "cm-velora-inline-code" });

const blockLine = (position: string) =>
  Decoration.line({ class: `cm-velora-code-block cm-velora-code-block-${position}` });
const singleLine = blockLine("single");
const firstLine = blockLine("first");
const midLine = blockLine("mid");
const lastLine = blockLine("last");

function decorateFencedBlock(out: DecorationCollector, view: DrawnDocument, node: SyntaxNodeRef): void {
  const { doc } = view.state;
  const first = doc.lineAt(node.from).number;
  const last = doc.lineAt(node.to).number;
  const drawn = drawnLines(view, first, last);
  for (let k = drawn.first; k <= drawn.last; k++) {
    const style = first === last ? singleLine : k === first ? firstLine : k === last ? lastLine : midLine;
    out.addLine(doc.line(k).from, style);
  }
}

function decorateCodeMark(
  out: DecorationCollector,
  view: DrawnDocument,
  mark: SyntaxNodeRef,
  marksShown: boolean,
): void {
  const { state } = view;
  // A fence goes together with its info string: the fence line stays as an
  // empty line inside the frame.
  const fence = mark.node.parent?.name === "FencedCode";
  const hideTo = fence ? state.doc.lineAt(mark.from).to : mark.to;
  addMarkupRun(out, state, mark, { marksShown, owner: mark, hideTo });
}

// Exported for the tests, which run it over a plain state.
export function buildCode(view: DrawnDocument) {
  const marksShown = view.state.facet(markVisibility);
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    if (node.name === "InlineCode") out.add(node.from, node.to, inlineCode);
    else if (node.name === "FencedCode") decorateFencedBlock(out, view, node);
    else if (node.name === "CodeMark") decorateCodeMark(out, view, node, marksShown);
  });
  return out.finish();
}

/** Inline code and framed fenced blocks; backticks and fences hidden away from the caret. */
export function codeDecorations() {
  return liveDecorationLayer(buildCode);
}
