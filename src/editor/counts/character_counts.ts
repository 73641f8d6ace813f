// The character count of the document and of the selection, as the status
// bar shows them. The per-line table rides along in the editor state and
// follows every edit (line_counts.ts); it is first built when asked for.
import { type EditorState, StateField } from "@codemirror/state";
import { countGraphemes } from "./grapheme_count";
import { LineCountTable } from "./line_counts";
import { visibleLine } from "./visible_text";

// One per state. The table is shared down a line of states; `owner` names
// the value it currently describes.
class CountHolder {
  constructor(readonly shared: { table: LineCountTable | null; owner: CountHolder | null }) {}
}

const countField = StateField.define<CountHolder>({
  create: () => new CountHolder({ table: null, owner: null }),
  update(holder, tr) {
    if (!tr.docChanged) return holder;
    const { shared } = holder;
    if (shared.table === null || shared.owner !== holder) return new CountHolder({ table: null, owner: null });
    shared.table.apply(tr.changes, tr.startState.doc, tr.state.doc);
    const next = new CountHolder(shared);
    shared.owner = next;
    return next;
  },
});

function tableOf(state: EditorState): LineCountTable {
  const holder = state.field(countField);
  const { shared } = holder;
  if (shared.table === null || shared.owner !== holder) {
    shared.table = LineCountTable.build(state.doc);
    shared.owner = holder;
  }
  return shared.table;
}

export const characterCounts = countField;

/** Whether the state's table is there, so the counts cost nothing to read. */
export function countsReady(state: EditorState): boolean {
  const holder = state.field(countField);
  return holder.shared.table !== null && holder.shared.owner === holder;
}

/** Hands the state a table built elsewhere for its document (count_store.ts). */
export function adoptCounts(state: EditorState, table: LineCountTable): void {
  const holder = state.field(countField);
  holder.shared.table = table;
  holder.shared.owner = holder;
}

/** Characters of the whole document, marks and frontmatter left out. */
export function documentCharacters(state: EditorState): number {
  return tableOf(state).total;
}

/** Characters of the selection, read the same way; 0 for a caret. */
export function selectionCharacters(state: EditorState): number {
  const { from, to, empty } = state.selection.main;
  if (empty) return 0;
  const table = tableOf(state);
  const first = state.doc.lineAt(from);
  const last = state.doc.lineAt(to);
  const partial = (line: { number: number; from: number; text: string }, start: number, end: number) =>
    countGraphemes(visibleLine(line.text.slice(start - line.from, end - line.from), table.contextOfLine(line.number), start === 0).text);
  if (first.number === last.number) {
    return from === first.from && to === first.to ? table.sumLines(first.number, first.number) : partial(first, from, to);
  }
  const head = from === first.from ? table.sumLines(first.number, first.number) : partial(first, from, first.to);
  const tail = to === last.to ? table.sumLines(last.number, last.number) : partial(last, last.from, to);
  return head + table.sumLines(first.number + 1, last.number - 1) + tail;
}
