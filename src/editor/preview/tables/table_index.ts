import {
  type EditorSelection,
  type EditorState,
  type Range,
  RangeSetBuilder,
  type Transaction,
} from "@codemirror/state";
import { syntaxTree } from "@codemirror/language";
import type { Decoration, DecorationSet } from "@codemirror/view";
import type { SyntaxNode, Tree } from "@lezer/common";
import { DecorationCollector, selectionTouches } from "../live_layer";
import { changedRegions } from "./changed_regions";
import { type ParsedTable, parseTable } from "./parse_table";
import { decorateTable, tableBlock, tableText } from "./table_rule";

/** One table of the document and what it currently shows. */
export interface TableEntry {
  /** The table node's extent. */
  readonly from: number;
  readonly to: number;
  readonly touched: boolean;
  /** The cells, once needed: a table first met under the caret is not parsed. */
  readonly parsed: ParsedTable | null | undefined;
  /** Sorted, all on the table's own lines. */
  readonly ranges: readonly Range<Decoration>[];
}

/** Every table of the tree the decorations were made from, in document order. */
export interface TableIndex {
  readonly tree: Tree;
  readonly entries: readonly TableEntry[];
  readonly decorations: DecorationSet;
}

function entryFor(state: EditorState, table: SyntaxNode, known?: ParsedTable | null): TableEntry {
  let parsed = known;
  const parse = () => (parsed === undefined ? (parsed = parseTable(tableText(state, table))) : parsed);
  const out = new DecorationCollector();
  decorateTable(out, state, table, parse);
  return {
    from: table.from,
    to: table.to,
    touched: selectionTouches(state, table.from, table.to),
    parsed,
    ranges: out.sorted(),
  };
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

function setOf(entries: readonly TableEntry[]): DecorationSet {
  const builder = new RangeSetBuilder<Decoration>();
  for (const entry of entries) {
    for (const range of entry.ranges) builder.add(range.from, range.to, range.value);
  }
  return builder.finish();
}

export function indexTables(state: EditorState): TableIndex {
  const tree = syntaxTree(state);
  const entries: TableEntry[] = [];
  forEachTable(tree, 0, tree.length, (table) => entries.push(entryFor(state, table)));
  return { tree, entries, decorations: setOf(entries) };
}

/** An untouched table moved by `by`. A drawn table gets a widget that knows its new start. */
function moved(entry: TableEntry, by: number): TableEntry {
  if (by === 0) return entry;
  const from = entry.from + by;
  const drawn = !entry.touched && entry.parsed;
  const ranges = entry.ranges.map((range) =>
    drawn
      ? tableBlock(drawn, from, range.from + by, range.to + by)
      : range.value.range(range.from + by, range.to + by),
  );
  return { ...entry, from, to: entry.to + by, ranges };
}

/**
 * A table whose text did not change, moved by `by`, and redecorated if the
 * selection entered or left it. Null when the tree has no such table,
 * which would mean the index went wrong.
 */
function carried(state: EditorState, tree: Tree, entry: TableEntry, by: number): TableEntry | null {
  const from = entry.from + by;
  if (selectionTouches(state, from, entry.to + by) === entry.touched) return moved(entry, by);
  const table = tableNodeAt(tree, from);
  return table && entryFor(state, table, entry.parsed);
}

/** Indices of the entries a selection touches (entries are disjoint and sorted). */
function touchedBy(entries: readonly TableEntry[], selection: EditorSelection): number[] {
  const found: number[] = [];
  for (const range of selection.ranges) {
    let low = 0;
    let high = entries.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (entries[mid].to < range.from) low = mid + 1;
      else high = mid;
    }
    for (let i = low; i < entries.length && entries[i].from <= range.to; i++) found.push(i);
  }
  return found;
}

// The lines an entry's decorations lie on.
function footprint(state: EditorState, entry: TableEntry) {
  const from = state.doc.lineAt(entry.from).from;
  const to = state.doc.lineAt(entry.to > entry.from ? entry.to - 1 : entry.from).to;
  return { from, to };
}

/** Same text, same tree, another selection: only tables it entered or left change. */
function reselect(index: TableIndex, tr: Transaction): TableIndex | null {
  const before = touchedBy(index.entries, tr.startState.selection);
  const after = touchedBy(index.entries, tr.state.selection);
  if (before.length === after.length && before.every((i, k) => after[k] === i)) return index;
  const entries = index.entries.slice();
  let decorations = index.decorations;
  for (const i of new Set([...before, ...after])) {
    const entry = carried(tr.state, index.tree, entries[i], 0);
    if (!entry) return null;
    if (entry === entries[i]) continue;
    const lines = footprint(tr.state, entry);
    decorations = decorations.update({
      filterFrom: lines.from,
      filterTo: lines.to,
      filter: (from, to) => from < lines.from || to > lines.to,
      add: entry.ranges,
    });
    entries[i] = entry;
  }
  return { tree: index.tree, entries, decorations };
}

/**
 * New text or a new tree: tables outside the changed regions are carried
 * over (moved if after the edit), those inside are taken from the tree anew.
 */
function reparse(index: TableIndex, tr: Transaction, tree: Tree): TableIndex | null {
  const { state } = tr;
  const regions = changedRegions({
    treeA: index.tree,
    treeB: tree,
    docA: tr.startState.doc,
    docB: state.doc,
    changes: tr.changes,
  });
  let editEndA = Infinity;
  tr.changes.iterChangedRanges((_fromA, toA) => (editEndA = toA));
  const delta = tr.changes.newLength - tr.changes.length;

  const entries: TableEntry[] = [];
  for (const entry of index.entries) {
    if (regions.some((region) => entry.from <= region.toA && entry.to >= region.fromA)) continue;
    const kept = carried(state, tree, entry, entry.from >= editEndA ? delta : 0);
    if (!kept) return null;
    entries.push(kept);
  }
  for (const region of regions) {
    forEachTable(tree, region.fromB, region.toB, (table) => entries.push(entryFor(state, table)));
  }
  entries.sort((a, b) => a.from - b.from);
  return { tree, entries, decorations: setOf(entries) };
}

export function updateTableIndex(index: TableIndex, tr: Transaction): TableIndex {
  const tree = syntaxTree(tr.state);
  // Without an edit a new tree only grows or shrinks at its end, unless the
  // language itself was swapped: then nothing of the old tree holds.
  if (tr.reconfigured && tree !== index.tree) return indexTables(tr.state);
  let next: TableIndex | null = index;
  if (tr.docChanged || tree !== index.tree) next = reparse(index, tr, tree);
  else if (tr.selection) next = reselect(index, tr);
  return next ?? indexTables(tr.state);
}
