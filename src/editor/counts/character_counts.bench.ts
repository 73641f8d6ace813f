// What counting costs per keystroke on large documents: one typed character
// followed by reading the counts, beside a whole recount of the same text as
// the baseline. Run with `npx vitest bench --run src/editor/counts`.
import { EditorState } from "@codemirror/state";
import { bench, describe } from "vitest";
import { characterCounts, documentCharacters, selectionCharacters } from "./character_counts";
import { LineCountTable } from "./line_counts";

const PARAGRAPH = [
  "## 見出しの行",
  "",
  "本文の段落です。**強調**と*斜体*、`コード`と[リンク](https://example.com)を含みます。Mixed ASCII text too 👍🏽.",
  "- 箇条書きの項目 です",
  "> 引用された文章",
  "```js",
  "const answer = 42; // コメント",
  "```",
  "",
].join("\n");

function documentOf(megabytes: number): string {
  const bytesPerCopy = new TextEncoder().encode(PARAGRAPH).length;
  return PARAGRAPH.repeat(Math.ceil((megabytes * 1024 * 1024) / bytesPerCopy));
}

for (const megabytes of [1, 10]) {
  describe(`${megabytes} MB`, () => {
    const doc = documentOf(megabytes);
    let state = EditorState.create({ doc, extensions: characterCounts });
    documentCharacters(state);
    const middle = state.doc.line(Math.floor(state.doc.lines / 2));
    let offset = 0;

    bench("keystroke: type one character, read both counts", () => {
      const at = middle.from + 3 + (offset++ % 40);
      state = state.update({ changes: { from: at, insert: "字" }, selection: { anchor: at + 1 } }).state;
      documentCharacters(state);
      selectionCharacters(state);
    });

    bench("baseline: count the whole document again", () => {
      LineCountTable.build(state.doc);
    }, { iterations: 3, time: 0 });
  });
}
