import {
  type EditorState,
  MapMode,
  type Range,
  type RangeSet,
  RangeSetBuilder,
  RangeValue,
  type Text,
  type Transaction,
} from "@codemirror/state";
import { syntaxTree } from "@codemirror/language";
import type { Decoration, DecorationSet } from "@codemirror/view";
import type { SyntaxNode, Tree } from "@lezer/common";
import { DecorationCollector, selectionTouches } from "../live_layer";
import { changedRegions } from "./changed_regions";
import { type ParsedTable, parseTable } from "./parse_table";
import { decorateTable, tableText } from "./table_rule";

// The tables are kept in a range set, like the decorations: mapping a set
// through a change leaves the parts away from it as they are, so a
// keystroke costs what lies near it, not what the whole document holds.

/** What the index remembers of a table; the table's extent is where it is stored. */
class TableMark extends RangeValue {
  // A table whose own lines a change touched is taken from the tree anew,
  // so a mark only ever moves with the text in front of it.
  mapMode = MapMode.Simple;

  constructor(
    readonly touched: boolean,
    /** The cells, once needed: a table first met under the caret is not parsed. */
    readonly parsed: ParsedTable | null | undefined,
  ) {
    super();
  }
}

/** Every table of the tree the decorations were made from. */
export interface TableIndex {
  readonly tree: Tree;
  readonly tables: RangeSet<TableMark>;
  readonly decorations: DecorationSet;
}

/** A table of the index at its place in one of the two texts. */
interface Found {
  readonly from: number;
  readonly to: number;
  readonly mark: TableMark;
}

/** A span of whole lines holding a table's decorations. */
interface Span {
  readonly from: number;
  readonly to: number;
}

interface Decorated {
  readonly mark: Range<TableMark>;
  /** Sorted, all on the table's own lines. */
  readonly ranges: readonly Range<Decoration>[];
}

function decorated(state: EditorState, table: SyntaxNode, known?: ParsedTable | null): Decorated {
  let parsed = known;
  const parse = () => (parsed === undefined ? (parsed = parseTable(tableText(state, table))) : parsed);
  const out = new DecorationCollector();
  decorateTable(out, state, table, parse);
  const touched = selectionTouches(state, table.from, table.to);
  return { mark: new TableMark(touched, parsed).range(table.from, table.to), ranges: out.sorted() };
}

/** Tables touching from..to. Tables sit only in block containers, so nothing else is entered. */
function forEachTable(tree: Tree, from: number, to: number, visit: (table: SyntaxNode) => void): void {
  tree.iterate({
    from,
    to,
    enter: (node) => {
      if (node.name === "Table") {
        visit(node.node);
        return false;
      }
      return node.type.isTop || node.type.is("BlockContext");
    },
  });
}

function tableNodeAt(tree: Tree, from: number): SyntaxNode | null {
  for (let node: SyntaxNode | null = tree.resolve(from, 1); node; node = node.parent) {
    if (node.name === "Table" && node.from === from) return node;
  }
  return null;
}

/** The indexed tables touching from..to, ends included. */
function tablesAround(tables: RangeSet<TableMark>, from: number, to: number): Found[] {
  const found: Found[] = [];
  tables.between(from, to, (tableFrom, tableTo, mark) => {
    found.push({ from: tableFrom, to: tableTo, mark });
  });
  return found;
}

function footprint(doc: Text, from: number, to: number): Span {
  return { from: doc.lineAt(from).from, to: doc.lineAt(to > from ? to - 1 : from).to };
}

/** The set with what lies inside `cleared` and `drop` accepts taken out and `added` put in. */
function replaced<T extends RangeValue>(
  set: RangeSet<T>,
  cleared: readonly Span[],
  added: readonly Range<T>[],
  drop: (value: T) => boolean = () => true,
): RangeSet<T> {
  if (cleared.length === 0 && added.length === 0) return set;
  return set.update({
    add: added,
    sort: true,
    filterFrom: Math.min(...cleared.map((span) => span.from)),
    filterTo: Math.max(...cleared.map((span) => span.to)),
    filter: (from, to, value) => !(drop(value) && cleared.some((span) => from >= span.from && to <= span.to)),
  });
}

export function indexTables(state: EditorState): TableIndex {
  const tree = syntaxTree(state);
  const tables = new RangeSetBuilder<TableMark>();
  const decorations = new RangeSetBuilder<Decoration>();
  forEachTable(tree, 0, tree.length, (table) => {
    const { mark, ranges } = decorated(state, table);
    tables.add(mark.from, mark.to, mark.value);
    for (const range of ranges) decorations.add(range.from, range.to, range.value);
  });
  return { tree, tables: tables.finish(), decorations: decorations.finish() };
}

/**
 * Tables whose lines a change touched without their being in a changed
 * region: a range starting right at an insertion stays in front of the
 * inserted text, so such a table cannot just be moved.
 */
function tablesBesideChanges(index: TableIndex, tr: Transaction, skip: Map<TableMark, Found>): Found[] {
  const docA = tr.startState.doc;
  const reached: Found[] = [];
  tr.changes.iterChangedRanges((fromA, toA) => {
    for (const found of tablesAround(index.tables, docA.lineAt(fromA).from, docA.lineAt(toA).to)) {
      const lines = footprint(docA, found.from, found.to);
      if (skip.has(found.mark) || lines.from > toA || lines.to < fromA) continue;
      skip.set(found.mark, found);
      reached.push(found);
    }
  });
  return reached;
}

/** Kept tables, at their new places, that the selection entered or left. */
function tablesReselected(
  tables: RangeSet<TableMark>,
  tr: Transaction,
  mapSpan: (span: Span) => Span,
  skip: Map<TableMark, Found>,
): Found[] {
  const { state } = tr;
  const flipped: Found[] = [];
  for (const range of [...state.selection.ranges, ...tr.startState.selection.ranges.map(mapSpan)]) {
    for (const found of tablesAround(tables, range.from, range.to)) {
      if (skip.has(found.mark) || found.mark.touched === selectionTouches(state, found.from, found.to)) continue;
      skip.set(found.mark, found);
      flipped.push(found);
    }
  }
  return flipped;
}

/**
 * The index after a transaction. Tables in the regions where the two trees
 * differ are taken from the new tree; tables whose lines an edit touched,
 * or that the selection entered or left, are redecorated; every other table
 * keeps its decorations, moved along with the text. Null when the tree has
 * no table where the index expects one, which would mean the index went wrong.
 */
function advance(index: TableIndex, tr: Transaction, tree: Tree): TableIndex | null {
  const { state, changes } = tr;
  const docA = tr.startState.doc;
  const regions =
    tr.docChanged || tree !== index.tree
      ? changedRegions({ treeA: index.tree, treeB: tree, docA, docB: state.doc, changes })
      : [];
  const mapSpan = (span: Span): Span => ({ from: changes.mapPos(span.from, -1), to: changes.mapPos(span.to, 1) });

  // The old tables whose decorations go, by where they stood before the change.
  const doomed = new Map<TableMark, Found>();
  for (const region of regions) {
    for (const found of tablesAround(index.tables, region.fromA, region.toA)) doomed.set(found.mark, found);
  }
  const reached = tablesBesideChanges(index, tr, doomed);
  const cleared = [...doomed.values()].map((found) => mapSpan(footprint(docA, found.from, found.to)));

  // Tables redecorated where they stand now. Those beside a change kept
  // their text, so they moved by the change's length if they come after it.
  let editEndA = 0;
  changes.iterChangedRanges((_fromA, toA) => (editEndA = toA));
  const delta = changes.newLength - changes.length;
  const redo = reached.map((found) => {
    const by = found.from >= editEndA ? delta : 0;
    return { from: found.from + by, to: found.to + by, mark: found.mark };
  });
  const tables = index.tables.map(changes);
  for (const found of tablesReselected(tables, tr, mapSpan, doomed)) {
    redo.push(found);
    cleared.push(footprint(state.doc, found.from, found.to));
  }

  const marks: Range<TableMark>[] = [];
  const ranges: Range<Decoration>[] = [];
  const add = (next: Decorated) => {
    marks.push(next.mark);
    ranges.push(...next.ranges);
  };
  for (const found of redo) {
    const table = tableNodeAt(tree, found.from);
    if (!table) return null;
    add(decorated(state, table, found.mark.parsed));
  }
  for (const region of regions) {
    forEachTable(tree, region.fromB, region.toB, (table) => add(decorated(state, table)));
  }
  const decorations = index.decorations.map(changes);
  if (cleared.length === 0 && marks.length === 0) {
    return changes.empty && tree === index.tree ? index : { tree, tables, decorations };
  }
  return {
    tree,
    tables: replaced(tables, cleared, marks, (mark) => doomed.has(mark)),
    decorations: replaced(decorations, cleared, ranges),
  };
}

export function updateTableIndex(index: TableIndex, tr: Transaction): TableIndex {
  const tree = syntaxTree(tr.state);
  // Without an edit a new tree only grows or shrinks at its end, unless the
  // language itself was swapped: then nothing of the old tree holds.
  if (tr.reconfigured && tree !== index.tree) return indexTables(tr.state);
  if (!tr.docChanged && tree === index.tree && !tr.selection) return index;
  return advance(index, tr, tree) ?? indexTables(tr.state);
}
