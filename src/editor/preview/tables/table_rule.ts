import type { EditorState, Range } from "@codemirror/state";
import { syntaxTree } from "@codemirror/language";
import { Decoration, type DecorationSet } from "@codemirror/view";
import type { SyntaxNode } from "@lezer/common";
import { DecorationCollector, selectionTouches } from "../live_layer";
import { decorateTableSource } from "./decorate_table_source";
import { type ParsedTable, parseTable } from "./parse_table";
import { TableWidget } from "./table_widget";

const rowKinds = new Set(["TableHeader", "TableDelimiter", "TableRow"]);

/**
 * The table's rows, one per line. Taken row by row from the syntax tree so
 * that the `>` of a quoted table or the indentation of a list item never
 * reaches a cell.
 */
export function tableText(state: EditorState, table: SyntaxNode): string {
  const rows: string[] = [];
  for (let row = table.firstChild; row; row = row.nextSibling) {
    if (rowKinds.has(row.name)) rows.push(state.sliceDoc(row.from, row.to));
  }
  return rows.join("\n");
}

/** The block that stands in for every line of the table from..to. */
export function renderedTable(state: EditorState, from: number, to: number, parsed: ParsedTable): Range<Decoration> {
  const first = state.doc.lineAt(from);
  const last = state.doc.lineAt(to > from ? to - 1 : from);
  const widget = new TableWidget(parsed, from - first.from);
  return Decoration.replace({ widget, block: true }).range(first.from, last.to);
}

/**
 * One table: drawn while the selection keeps away from it and its text makes
 * a table, otherwise shown as styled source. `parse` is asked only when the
 * drawing is wanted, so callers may hand in a remembered result.
 */
export function decorateTable(
  out: DecorationCollector,
  state: EditorState,
  table: SyntaxNode,
  parse: () => ParsedTable | null = () => parseTable(tableText(state, table)),
): void {
  if (!selectionTouches(state, table.from, table.to)) {
    const parsed = parse();
    if (parsed) {
      const block = renderedTable(state, table.from, table.to, parsed);
      out.add(block.from, block.to, block.value);
      return;
    }
  }
  decorateTableSource(out, state, table);
}

/**
 * The table decorations of a whole document, walked from the top. This is
 * the rule in its plainest form; the editor keeps the same result up to date
 * without walking everything (see table_field.ts).
 */
export function buildTableDecorations(state: EditorState): DecorationSet {
  const out = new DecorationCollector();
  syntaxTree(state).iterate({
    enter: (node) => {
      if (node.name !== "Table") return;
      decorateTable(out, state, node.node);
      return false;
    },
  });
  return out.finish();
}
