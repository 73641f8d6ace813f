import type { EditorState } from "@codemirror/state";
import { Decoration } from "@codemirror/view";
import type { SyntaxNode } from "@lezer/common";
import { type DecorationCollector, markDim } from "../live_layer";
import { dividingPipes } from "./parse_table";

const rowLines: Record<string, Decoration> = {
  TableHeader: Decoration.line({ class: "cm-velora-table-row cm-velora-table-header" }),
  TableDelimiter: Decoration.line({ class: "cm-velora-table-row cm-velora-table-delim" }),
  TableRow: Decoration.line({ class: "cm-velora-table-row" }),
};

/**
 * A table shown as text: a class on each row's line and every dividing pipe
 * dimmed (an escaped pipe is cell text and keeps its colour).
 */
export function decorateTableSource(out: DecorationCollector, state: EditorState, table: SyntaxNode): void {
  const styledLines = new Set<number>();
  for (let row = table.firstChild; row; row = row.nextSibling) {
    const style = rowLines[row.name];
    if (!style) continue;
    const lineStart = state.doc.lineAt(row.from).from;
    if (!styledLines.has(lineStart)) {
      styledLines.add(lineStart);
      out.addLine(lineStart, style);
    }
    for (const i of dividingPipes(state.sliceDoc(row.from, row.to))) {
      out.add(row.from + i, row.from + i + 1, markDim);
    }
  }
}
