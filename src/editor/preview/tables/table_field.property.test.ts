import { ensureSyntaxTree } from "@codemirror/language";
import { EditorState, type TransactionSpec } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { markdownSupport } from "../../markdown_support";
import { describeSet, stateOf } from "../test_support";
import { tableDecorations } from "./table_field";
import { buildTableDecorations } from "./table_rule";

// The field keeps its set up to date table by table; after any edit or
// selection move it must equal the plain whole-document build.

function random(seed: number) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n: number) => Math.floor(next() * n);
  return { next, int, pick: <T>(items: readonly T[]): T => items[int(items.length)] };
}

type Random = ReturnType<typeof random>;

function table(rnd: Random, prefix: string, firstPrefix = prefix): string {
  const cols = 1 + rnd.int(3);
  const row = (cell: string) => `| ${Array.from({ length: cols }, (_, i) => `${cell}${i}`).join(" | ")} |`;
  const lines = [firstPrefix + row("h"), prefix + `|${"---|".repeat(cols)}`];
  for (let i = rnd.int(4); i > 0; i--) lines.push(prefix + row(rnd.pick(["a", "**b**", "`c`", "", "d \\| e", "`f\\|g`"])));
  if (rnd.next() < 0.2) lines.push(prefix + "|---|");
  return lines.join("\n");
}

function block(rnd: Random): string {
  switch (rnd.int(12)) {
    case 0:
    case 1:
      return table(rnd, "");
    case 2:
      return table(rnd, " ".repeat(1 + rnd.int(3)));
    case 3:
      return `- item\n${table(rnd, "  ")}\n- next`;
    case 4:
      return table(rnd, "  ", "- ");
    case 5:
      return table(rnd, "> ");
    case 6:
      return "a | b\nc | d";
    case 7:
      return rnd.pick(["```", "```md\n| x |\n|---|\n```", "~~~\ncode\n~~~"]);
    case 8:
      return rnd.pick(["# Title", "Setext\n---", "> quote\nlazy | line", "1. one\n2. two"]);
    default:
      return rnd.pick(["plain text", "text with | pipe", "*em* and `code`", "- [ ] task"]);
  }
}

function documentOf(rnd: Random): string {
  const blocks: string[] = [];
  for (let i = 3 + rnd.int(12); i > 0; i--) blocks.push(block(rnd));
  return blocks.join(rnd.next() < 0.7 ? "\n\n" : "\n");
}

const snippets = ["|", "\n", "\n\n", "-", "|---|", "| x | y |", "> ", "- ", "```", " ", "a", "  ", "\n| 1 | 2 |"];

// Edits at the start of a line or of its text, where they decide which
// block a line belongs to, are drawn as often as edits anywhere.
function editPosition(rnd: Random, state: EditorState): number {
  if (rnd.next() < 0.5) return rnd.int(state.doc.length + 1);
  const line = state.doc.line(1 + rnd.int(state.doc.lines));
  return line.from + (rnd.next() < 0.5 ? 0 : line.text.length - line.text.trimStart().length);
}

function randomStep(rnd: Random, state: EditorState): TransactionSpec {
  const len = state.doc.length;
  const at = editPosition(rnd, state);
  const choice = rnd.int(10);
  if (choice < 4) return { changes: { from: at, insert: rnd.pick(snippets) } };
  if (choice < 6) {
    const to = Math.min(len, at + 1 + rnd.int(rnd.next() < 0.2 ? 200 : 6));
    return { changes: { from: at, to, insert: rnd.next() < 0.3 ? rnd.pick(snippets) : "" } };
  }
  if (choice < 7) {
    // Move within a line a little: often stays inside the same table.
    const head = Math.max(0, Math.min(len, state.selection.main.head + rnd.int(5) - 2));
    return { selection: { anchor: head } };
  }
  if (choice < 8) {
    // Line ends, where the flip between drawn and source happens.
    const line = state.doc.line(1 + rnd.int(state.doc.lines));
    return { selection: { anchor: line.to } };
  }
  if (choice < 9) return { selection: { anchor: at, head: Math.min(len, at + rnd.int(80)) } };
  // Typing: an insertion at the caret.
  const head = state.selection.main.head;
  return { changes: { from: head, insert: rnd.pick(["x", "|", "\n"]) }, selection: { anchor: head + 1 } };
}

function check(state: EditorState, context: () => string): void {
  const incremental = describeSet(state.field(tableDecorations));
  const naive = describeSet(buildTableDecorations(state));
  if (incremental.join("\n") !== naive.join("\n")) {
    expect(incremental, context()).toEqual(naive);
  }
}

// TABLE_SOAK=n runs n times as many documents, for a longer search.
const rounds = Number(process.env.TABLE_SOAK ?? 1);

describe("incremental table decorations", () => {
  it("equal the whole-document build after random edits and selection moves", () => {
    for (let seed = 1; seed <= 120 * rounds; seed++) {
      const rnd = random(seed);
      const doc = documentOf(rnd);
      let state = stateOf(doc, rnd.int(doc.length + 1), undefined, [tableDecorations]);
      const history: string[] = [];
      const context = () => `seed ${seed}\n${history.join("\n")}\n--- doc:\n${state.doc}`;
      check(state, context);
      for (let step = 0; step < 40; step++) {
        const change = randomStep(rnd, state);
        history.push(JSON.stringify(change));
        state = state.update(change).state;
        check(state, context);
      }
    }
  }, 120_000);

  it("follow a tree that the parser extends later", () => {
    // Long documents are parsed only part of the way at first; the rest of
    // the tree arrives with later transactions.
    for (let seed = 1; seed <= 12 * rounds; seed++) {
      const rnd = random(seed * 7919);
      const parts: string[] = [];
      while (parts.join("\n\n").length < 12000) parts.push(block(rnd));
      const doc = parts.join("\n\n");
      let state = EditorState.create({ doc, extensions: [markdownSupport(), tableDecorations] });
      const history: string[] = [];
      const context = () => `seed ${seed}\n${history.join("\n")}`;
      check(state, context);
      for (let step = 0; step < 30; step++) {
        if (rnd.next() < 0.3) {
          const upto = rnd.int(state.doc.length + 1);
          history.push(`parse to ${upto}`);
          ensureSyntaxTree(state, upto, 1e9);
        }
        const change = randomStep(rnd, state);
        history.push(JSON.stringify(change));
        state = state.update(change).state;
        check(state, context);
      }
    }
  }, 120_000);
});
