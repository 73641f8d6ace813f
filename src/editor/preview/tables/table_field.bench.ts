// Cost of the table decorations per keystroke's transaction in long
// documents with many tables: kept up to date table by table, against
// rebuilt from the whole document as the plain rule does. Figures are
// printed, never asserted.
import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { EditorState, type Transaction, type TransactionSpec } from "@codemirror/state";
import { afterAll, bench, describe } from "vitest";
import { markdownSupport } from "../../markdown_support";
import { indexTables, type TableIndex, updateTableIndex } from "./table_index";
import { buildTableDecorations } from "./table_rule";

const MB = 1024 * 1024;

// Sections of about 30 lines: a heading, paragraphs, a list, then a table.
function documentOf(length: number): string {
  const parts: string[] = [];
  let size = 0;
  for (let n = 0; size < length; n++) {
    const section = [
      `## 見出し ${n}`,
      "",
      ...Array.from({ length: 8 }, (_, i) => `本文 ${n}.${i}: text with *emphasis*, \`code\` and a [link](https://example.com).`),
      "",
      "- item one",
      "- [ ] a task",
      "- item three",
      "",
      ...Array.from({ length: 8 }, (_, i) => `Paragraph ${n}.${i} goes on with plain words to fill a line.`),
      "",
      "| 名前 | 値 | 備考 |",
      "|---|---:|---|",
      `| a${n} | ${n} | first |`,
      `| b${n} | ${n + 1} | second |`,
      `| c${n} | ${n + 2} | third |`,
      "",
    ].join("\n");
    parts.push(section);
    size += section.length + 1;
  }
  return parts.join("\n");
}

/** A state over a fully parsed tree, the caret at the middle of a paragraph line. */
function stateOf(doc: string): EditorState {
  const middle = doc.indexOf("Paragraph", doc.length >> 1) + 4;
  let state = EditorState.create({ doc, selection: { anchor: middle }, extensions: markdownSupport() });
  ensureSyntaxTree(state, doc.length, 60_000);
  // The next transaction picks up the whole tree.
  state = state.update({ selection: { anchor: middle } }).state;
  if (syntaxTree(state).length < doc.length) throw new Error("document not fully parsed");
  return state;
}

type Step = (state: EditorState) => TransactionSpec;

// Typing in a paragraph outside any table: one character at the caret.
const typing: Step = (state) => {
  const at = state.selection.main.head;
  return { changes: { from: at, insert: "x" }, selection: { anchor: at + 1 }, userEvent: "input.type" };
};

// Moving the caret back and forth inside the paragraph line.
const caretMove: Step = (state) => {
  const at = state.selection.main.head;
  return { selection: { anchor: at % 2 === 0 ? at + 1 : at - 1 } };
};

// Into the next table's first cell and back: each step flips one table.
let home = -1;
const caretIntoTable: Step = (state) => {
  const at = state.selection.main.head;
  if (home < 0) home = at;
  return { selection: { anchor: at === home ? state.sliceDoc(home).indexOf("| a") + home + 2 : home } };
};

// What one transaction costs the table decorations, apart from everything
// else the transaction does (the parse above all, which is the same for both).
const ways: Record<string, (index: TableIndex, tr: Transaction) => TableIndex> = {
  naive: (index, tr) => {
    if (tr.docChanged || tr.selection) buildTableDecorations(tr.state);
    return index;
  },
  incremental: updateTableIndex,
};

const timings = new Map<string, number[]>();

function record(key: string, ms: number): void {
  const list = timings.get(key) ?? [];
  list.push(ms);
  timings.set(key, list);
}

function median(values: number[]): number {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function benchSteps(size: number, stepName: string, step: Step, way: string): void {
  let state: EditorState | null = null;
  let index: TableIndex | null = null;
  const key = `${size} MB|${stepName}|${way}`;
  bench(
    `${stepName}, ${way}`,
    () => {
      const tr = state!.update(step(state!));
      const parsed = performance.now();
      state = tr.state;
      record(`${size} MB|${stepName}|transaction`, performance.now() - parsed);
      const before = performance.now();
      index = ways[way](index!, tr);
      record(key, performance.now() - before);
    },
    {
      time: 0,
      iterations: way === "naive" || size >= 10 ? 10 : 40,
      warmupIterations: 2,
      setup: () => {
        home = -1;
        state = stateOf(documentOf(size * MB));
        index = indexTables(state);
        timings.delete(key);
      },
      teardown: () => {
        state = null;
        index = null;
      },
    },
  );
}

const steps: [string, Step][] = [
  ["typing", typing],
  ["caret move", caretMove],
  ["caret into a table and out", caretIntoTable],
];

for (const size of [1, 10]) {
  describe(`${size} MB, a table every 30 lines`, () => {
    for (const [stepName, step] of steps) {
      for (const way of Object.keys(ways)) benchSteps(size, stepName, step, way);
    }
  });
}

afterAll(() => {
  const lines = ["", "median ms per transaction: the state update itself, then the table decorations' share"];
  for (const size of ["1 MB", "10 MB"]) {
    for (const [stepName] of steps) {
      const get = (way: string) => median(timings.get(`${size}|${stepName}|${way}`) ?? [NaN]);
      const naive = get("naive");
      const incremental = get("incremental");
      lines.push(
        `${size.padEnd(6)} ${stepName.padEnd(27)} state update ${get("transaction").toFixed(3).padStart(8)}` +
          `  tables: naive ${naive.toFixed(3).padStart(8)}  incremental ${incremental.toFixed(4).padStart(7)}` +
          `  ratio ${(naive / incremental).toFixed(0)}x`,
      );
    }
  }
  console.log(lines.join("\n"));
});
