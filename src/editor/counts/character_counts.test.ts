import { EditorSelection, EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { characterCounts, documentCharacters, selectionCharacters } from "./character_counts";
import { countGraphemes } from "./grapheme_count";
import { LineCountBuilder, LineCountTable } from "./line_counts";
import { seededRandom } from "../seeded_random";

describe("countGraphemes", () => {
  it.each([
    ["", 0],
    ["abc", 3],
    ["日本語のテキスト", 8],
    ["ｶﾞ", 1], // a half-width voiced mark joins its kana
    ["か\u3099", 1], // が with a combining voiced mark
    ["e\u0301", 1],
    ["👍🏽", 1],
    ["👨‍👩‍👧‍👦", 1],
    ["🇯🇵🇺🇸", 2],
    ["a👍b", 3],
    ["\u{20BB7}野家", 3], // a kanji outside the basic plane
  ])("%s has %i", (text, count) => {
    expect(countGraphemes(text)).toBe(count);
  });
});

function count(doc: string): number {
  return documentCharacters(EditorState.create({ doc, extensions: characterCounts }));
}

describe("document characters: the text without marks", () => {
  it.each([
    { doc: "# 見出し", count: 3 },
    { doc: "## Title ##", count: 5 },
    { doc: "**太字**と*斜体*と~~取消~~", count: 8 },
    { doc: "snake_case and _em_", count: 17 },
    { doc: "2 * 3", count: 5 },
    { doc: "[リンク](http://example.com) ![画像](a.png)", count: 6 },
    { doc: "`a * b` です", count: 8 },
    { doc: "- 項目\n  - [x] 済み\n1. 番号", count: 6 },
    { doc: "> 引用\n> > 二重", count: 4 },
    { doc: "```js\nlet *a* = 1;\n```\n本文", count: 14 },
    { doc: "---\ntitle: x\n---\n本文", count: 2 },
    { doc: "本文\n\n---\n\n続き", count: 4 },
    { doc: "| a | b |\n|---|---|\n| 1 | 2 |", count: 10 },
    { doc: "\\*星\\*", count: 3 },
    { doc: "絵文字👨‍👩‍👧 と か\u3099", count: 8 },
    // Lines cut into pieces around code spans: counted alike whether every
    // character stands alone or one joins across a cut.
    { doc: "**太字** `a` と `b` です", count: 11 },
    { doc: "`e`\u0301 と `a` *b*", count: 7 },
    { doc: "| `x` | **y** |\n|---|---|\n| か\u3099 | `z` |", count: 10 },
  ])("$doc → $count", ({ doc, count: expected }) => {
    expect(count(doc)).toBe(expected);
  });
});

describe("selection characters", () => {
  it.each([
    { doc: "**太字**です", from: 0, to: 8, count: 4 },
    { doc: "# 見出し\n本文", from: 0, to: 8, count: 5 },
    { doc: "# 見出し\n本文", from: 3, to: 5, count: 2 },
    { doc: "あい\nうえ\nお", from: 1, to: 7, count: 4 },
  ])("$doc [$from, $to) → $count", ({ doc, from, to, count: expected }) => {
    const state = EditorState.create({ doc, selection: EditorSelection.range(from, to), extensions: characterCounts });
    expect(selectionCharacters(state)).toBe(expected);
  });
});

const PIECES = ["a", "日本", "**", "*", "`", "```", "~~~", "\n", "\n```\n", "# ", "- ", "> ", "[x](y)", "👍🏽", "か\u3099", "---\n", "_", " ", "|"];

describe("the count after edits", () => {
  it.each([1, 2, 3, 4, 5])("equals a whole recount over random edits (seed %i)", (seed) => {
    const next = seededRandom(seed);
    let state = EditorState.create({ doc: "# 始め\n\n本文 **太字**\n```\ncode\n```\n終わり\n", extensions: characterCounts });
    documentCharacters(state); // the table exists from here on and follows the edits
    for (let step = 0; step < 300; step++) {
      const length = state.doc.length;
      const from = Math.floor(next() * (length + 1));
      const to = Math.min(length, from + Math.floor(next() * 6));
      const insert = next() < 0.8 ? PIECES[Math.floor(next() * PIECES.length)] : "";
      state = state.update({ changes: { from, to, insert } }).state;
      expect(documentCharacters(state), `after step ${step}: ${JSON.stringify(state.doc.toString())}`).toBe(
        LineCountTable.build(state.doc).total,
      );
    }
  });

  it("an older state still counts its own text", () => {
    const first = EditorState.create({ doc: "あいう", extensions: characterCounts });
    documentCharacters(first);
    const second = first.update({ changes: { from: 3, insert: "え" } }).state;
    expect(documentCharacters(second)).toBe(4);
    const branch = first.update({ changes: { from: 0, to: 3 } }).state;
    expect(documentCharacters(branch)).toBe(0);
    expect(documentCharacters(first)).toBe(3);
  });
});

describe("counting in slices", () => {
  it("gives the whole count, with the edits made meanwhile applied afterwards", () => {
    const start = EditorState.create({ doc: "# 見出し\n\n本文 **太字**\n".repeat(2000) });
    const builder = new LineCountBuilder(start.doc);
    let steps = 0;
    let table = builder.step(0);
    while (table === null) {
      steps += 1;
      table = builder.step(0);
    }
    expect(steps).toBeGreaterThan(1);
    const edit = start.update({ changes: [{ from: 0, insert: "```\n" }, { from: 20, insert: "👍🏽" }] });
    table.apply(edit.changes, start.doc, edit.state.doc);
    expect(table.total).toBe(LineCountTable.build(edit.state.doc).total);
  });
});
