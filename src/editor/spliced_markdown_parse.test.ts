import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import { Tree } from "@lezer/common";
import { describe, expect, it } from "vitest";
import { markdownSupport, plainMarkdownSupport } from "./markdown_support";

// A small seeded generator, so a failing sequence can be replayed by its seed.
function randomSource(seed: number): (n: number) => number {
  let s = seed >>> 0;
  return (n) => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s % n;
  };
}

// Lines whose meaning hangs on their neighbours: lazy continuations, setext
// underlines, fences and HTML blocks that swallow what follows, lists that
// go on after blank lines, table rows.
const LINES = [
  "# 見出し",
  "本文の段落です。",
  "continued *emphasis*",
  "",
  "",
  "- 項目",
  "  続き",
  "1. 番号",
  "> 引用",
  "```",
  "~~~ts",
  "    indented code",
  "===",
  "---",
  "***",
  "| a | b |",
  "| --- | --- |",
  "<div>",
  "</div>",
  "<!-- note",
  "-->",
  "[ref]: https://example.com",
  "- [ ] task",
];

// Pieces an edit inserts: whole lines, markers, or plain letters.
const INSERTS = ["\n", "\n\n", "```\n", "> ", "- ", "x", "あ", "|", "===\n", "<div>\n", "    ", "# "];

function randomDocument(pick: (n: number) => number, lines: number): string {
  return Array.from({ length: lines }, () => LINES[pick(LINES.length)]).join("\n") + "\n";
}

function randomEdit(state: EditorState, pick: (n: number) => number) {
  const from = pick(state.doc.length + 1);
  if (pick(3) === 0) return { from, to: Math.min(state.doc.length, from + 1 + pick(40)) };
  return { from, insert: INSERTS[pick(INSERTS.length)] };
}

// Every node with its place, mounted languages (HTML) left out as the
// plain parser mounts them the same way.
function shape(tree: Tree): string {
  const out: string[] = [];
  tree.iterate({ enter: (node) => void out.push(`${node.name} ${node.from}-${node.to}`) });
  return out.join("\n");
}

const plainParser = plainMarkdownSupport().language.parser;

function wholeTree(state: EditorState): Tree {
  const tree = ensureSyntaxTree(state, state.doc.length, 1e9);
  if (!tree) throw new Error("the parse did not finish");
  return tree;
}

describe("the spliced Markdown reparse", () => {
  it("gives the tree a whole parse gives, over random edit sequences on long documents", () => {
    for (let seed = 1; seed <= 40; seed++) {
      const pick = randomSource(seed);
      let state = EditorState.create({ doc: randomDocument(pick, 900), extensions: markdownSupport() });
      wholeTree(state);
      for (let i = 0; i < 25; i++) {
        state = state.update({ changes: randomEdit(state, pick) }).state;
        expect(shape(wholeTree(state)), `seed ${seed}, edit ${i}`).toBe(shape(plainParser.parse(state.doc.toString())));
      }
    }
  }, 300_000);

  // The groups of blocks the document node is made of, at their places,
  // looking through anonymous grouping nodes.
  function groupsOf(tree: Tree, offset = 0, out = new Map<Tree, number>()): Map<Tree, number> {
    tree.children.forEach((child, i) => {
      if (!(child instanceof Tree) || !child.type.isAnonymous) return;
      out.set(child, offset + tree.positions[i]);
      groupsOf(child, offset + tree.positions[i], out);
    });
    return out;
  }

  it("keeps the old tree's groups of blocks before and after a keystroke in the middle", () => {
    const text = Array.from({ length: 400 }, (_, n) => `## 節 ${n}\n\n本文 ${n} の段落。\n\n- 項目\n- 項目\n`).join("\n");
    const before = EditorState.create({ doc: text, extensions: markdownSupport() });
    const old = groupsOf(wholeTree(before));
    const at = text.indexOf("本文 200");
    const after = before.update({ changes: { from: at, insert: "あ" } }).state;
    const tree = syntaxTree(after);
    expect(tree.length).toBe(after.doc.length);
    const kept = [...groupsOf(tree)].filter(([group]) => old.has(group)).map(([, pos]) => pos);
    // Both sides of the edit, not only the text before it.
    expect(kept.some((pos) => pos < at)).toBe(true);
    expect(kept.some((pos) => pos > at)).toBe(true);
  });
});
