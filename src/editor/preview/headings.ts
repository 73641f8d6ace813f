import { Decoration } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import type { DrawnDocument } from "./live_layer";
import { addMarkupRun, DecorationCollector, forEachVisibleNode, liveDecorationLayer } from "./live_layer";
import { markVisibility } from "./mark_visibility";
import { skipBlanks } from "./skip_blanks";

const headingLines = [1, 2, 3, 4, 5, 6].map((level) =>
  Decoration.line({ class: `cm-velora-h cm-velora-h${level}` }),
);

function decorateHeading(
  out: DecorationCollector,
  view: DrawnDocument,
  node: SyntaxNodeRef,
  marksShown: boolean,
): void {
  const level = Number(node.name.charAt(node.name.length - 1));
  const { state } = view;
  const line = state.doc.lineAt(node.from);
  out.addLine(line.from, headingLines[level - 1]);
  for (let mark = node.node.firstChild; mark; mark = mark.nextSibling) {
    if (mark.name !== "HeaderMark") continue;
    // The blanks after a run go with it, so the title starts at the margin
    // and a closing run leaves no trailing gap.
    const hideTo = line.from + skipBlanks(line.text, mark.to - line.from, line.length);
    addMarkupRun(out, state, mark, { marksShown, owner: node, hideTo });
  }
}

// Exported for the tests, which run it over a plain state.
export function buildHeadings(view: DrawnDocument) {
  const marksShown = view.state.facet(markVisibility);
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    // Setext headings are left alone: only the ATX kinds end in a level digit.
    if (/^ATXHeading[1-6]$/.test(node.name)) decorateHeading(out, view, node, marksShown);
  });
  return out.finish();
}

/** Heading lines sized by level; `#` runs hidden away from the caret. */
export function headingDecorations() {
  return liveDecorationLayer(buildHeadings);
}
