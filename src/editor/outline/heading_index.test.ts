import { ensureSyntaxTree } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { markdownSupport } from "../markdown_support";
import { extractOutline } from "./extract_outline";
import { documentHeadings, headingIndex, headingList, topLevelBlockStart } from "./heading_index";
import { headingsOf } from "./heading_list";

function indexedState(doc: string): EditorState {
  return EditorState.create({ doc, extensions: [markdownSupport(), headingIndex] });
}

// The parser's own answer, from a tree that reaches the end of the text.
function parsedOutline(doc: string) {
  const state = EditorState.create({ doc, extensions: markdownSupport() });
  ensureSyntaxTree(state, doc.length, 60_000);
  // The parse went on in the state's parse context; a next state holds the whole tree.
  return extractOutline(state.update({}).state);
}

const CASES: [string, string][] = [
  ["headings at every level, closing runs, untitled", "# A\n## B ##\n###\n#### \n##### E\n###### F\n####### no\n#no\n"],
  ["indented up to three spaces, not four", "   # three\n    # four\n"],
  ["inside quotes and list items", "> # q\n> > ## qq\n- # item\n  ## in item\n1. ### ordered\n   #### continued\n"],
  ["nested list content columns", "- a\n  - b\n    # deep\n      # code in b?\n- c\n\n    # code after a blank\n"],
  ["fenced code with longer and shorter closers", "```\n# no\n``\n# still no\n````\n# yes\n~~~~\n# no\n~~~\n# no\n~~~~~\n# after\n"],
  ["a fence with a backtick in its info is no fence", "``` a`b\n# heading\n"],
  ["fences inside containers close with them", "> ```\n> # in code\n# out of quote\n- ```\n  # in code\n# out of list\n"],
  ["HTML blocks of every kind", "<div>\n# in div\n\n# after div\n<!--\n# in comment\n-->\n# after comment\n<script>\n# s\n\n# s2\n</script>\n# after script\n<?\n# pi\n?>\n<!DOCTYPE x\n# d\n>\n<![CDATA[\n# c\n]]>\n# end\n"],
  ["a lone tag starts a block only outside a paragraph", "para\n<span>\n# h1\n\n<span>\n# not after tag\n\n# h2\n"],
  ["lazy continuation and interruptions", "> quote\nlazy\n# interrupts\n- item\n2. not a list\n# again\n"],
  ["setext headings are left out", "Title\n=====\n\nSub\n---\n# real\n"],
  ["indented code", "text\n\n    # code\n\n# h\n"],
  ["tabs", "#\ttab\n-\t# item\n\t# code\n"],
  ["tables and emphasis", "| # | b |\n|---|---|\n| 1 | 2 |\n# **bold** `c`\n"],
  ["thematic breaks versus list items", "* * *\n# h\n- - -\n- # item\n"],
  [
    "list markers: kinds, digit counts, and which interrupt a paragraph",
    "para\n1) # one\n\npara\n10. # no list\n+ # plus\n1234567890. # ten digits\n123456789) # nine\npara\n-\n# after empty\n-x\n1.x\n",
  ],
  ["Japanese text and ideographic spaces", "#\u3000見出し\u3000\n## 日本語の見出し\n"],
];

describe("documentHeadings agrees with the parser", () => {
  it.each(CASES)("%s", (_name, doc) => {
    expect(documentHeadings(indexedState(doc))).toEqual(parsedOutline(doc));
  });

  // Real documents nobody here wrote: the long READMEs and change logs of
  // the packages installed for the build.
  const corpus = ["@codemirror/view/CHANGELOG.md", "@lezer/markdown/README.md", "selenium-webdriver/CHANGES.md", "@testing-library/dom/README.md", "undici/docs/docs/api/Dispatcher.md"]
    .map((name) => join("node_modules", name))
    .filter((path) => statSync(path, { throwIfNoEntry: false })?.isFile());
  it.each(corpus)("in %s", (path) => {
    const doc = readFileSync(path, "utf8");
    expect(documentHeadings(indexedState(doc))).toEqual(parsedOutline(doc));
  });

  it("over every Markdown file of a package folder", () => {
    const folder = "node_modules/@codemirror";
    for (const pkg of readdirSync(folder)) {
      for (const name of ["README.md", "CHANGELOG.md"]) {
        const path = join(folder, pkg, name);
        if (!statSync(path, { throwIfNoEntry: false })?.isFile()) continue;
        const doc = readFileSync(path, "utf8");
        expect(documentHeadings(indexedState(doc)), path).toEqual(parsedOutline(doc));
      }
    }
  });
});

describe("the index after edits", () => {
  // A text long enough for many chunks, with constructs whose state an edit
  // can carry far: fences, quotes, lists, HTML.
  const block = (n: number) =>
    `## 節 ${n}\n\n本文 ${n} です。\n\n- 項目\n  # 項目の中\n\n> 引用\n> # 引用の中\n\n\`\`\`\n# コード ${n}\n\`\`\`\n\n<div>\n# html\n</div>\n\n`;
  const long = Array.from({ length: 300 }, (_, i) => block(i)).join("");

  const edits: [string, (doc: string) => { from: number; to?: number; insert: string }][] = [
    ["typing in a heading", (d) => ({ from: d.indexOf("## 節 150") + 5, insert: "x" })],
    ["opening a fence that swallows the rest", (d) => ({ from: d.indexOf("本文 10 "), insert: "```\n" })],
    ["closing the swallowing fence again", (d) => ({ from: d.indexOf("本文 10 "), to: d.indexOf("本文 10 ") + 4, insert: "" })],
    ["turning a line into a heading", (d) => ({ from: d.indexOf("本文 200 "), insert: "# " })],
    ["deleting across chunks", (d) => ({ from: d.indexOf("## 節 20\n"), to: d.indexOf("## 節 120\n"), insert: "" })],
    ["pasting a block at the end", (d) => ({ from: d.length, insert: "\n# 最後\n" })],
    ["joining a heading onto the line above", (d) => ({ from: d.indexOf("## 節 250") - 1, to: d.indexOf("## 節 250"), insert: "" })],
  ];

  it("equals a fresh scan and the parser after each edit in a row", () => {
    let state = indexedState(long);
    documentHeadings(state);
    for (const [name, edit] of edits) {
      state = state.update({ changes: edit(state.doc.toString()) }).state;
      const text = state.doc.toString();
      expect(documentHeadings(state), name).toEqual(documentHeadings(indexedState(text)));
      expect(documentHeadings(state), name).toEqual(parsedOutline(text));
    }
  });

  it("keeps several edits made between two questions", () => {
    let state = indexedState(long);
    documentHeadings(state);
    for (const [, edit] of edits) state = state.update({ changes: edit(state.doc.toString()) }).state;
    expect(documentHeadings(state)).toEqual(parsedOutline(state.doc.toString()));
  });

  it("answers an earlier state with its own text", () => {
    const before = indexedState(long);
    documentHeadings(before);
    const after = before.update({ changes: { from: 0, insert: "# 先頭\n" } }).state;
    expect(documentHeadings(after)[0].text).toBe("先頭");
    expect(documentHeadings(before)[0].text).toBe("節 0");
  });
});

describe("topLevelBlockStart", () => {
  // "@" marks the position asked about, "^" the line the answer must start;
  // both are taken out of the text before it is scanned.
  const cases: [string, string][] = [
    ["a fence open above", "intro\n\n^```\ncode\n\n@more code\n```\n"],
    ["a comment block open across blank lines", "intro\n\n^<!--\nnote\n\n@still a comment\n-->\n"],
    ["a div block up to its blank line", "intro\n\n^<div>\n@inside\n</div>\n"],
    ["a list item's continuation after a blank line", "intro\n\n^- item\n\n  @continued item text\n"],
    ["a nested list", "^1. one\n   - two\n\n     @deep\n"],
    ["a quote's lazy line", "^> quote\n@lazy line\n"],
    ["a paragraph's second line", "^First line\n@second line\n"],
    ["a table's rows", "^| a | b |\n| - | - |\n@| 1 | 2 |\n"],
    ["a setext underline", "^Title\n@---\n"],
    ["indented code is no block start", "^para\n\n    code\n\n    @more code\n"],
    ["after a closed fence", "```\nx\n```\n\n^@para\n"],
    ["the line itself when it starts a block", "para\n\n^# @heading\n"],
    ["the text's first line", "^- item\n  @continued\n"],
  ];

  it.each(cases)("%s", (_name, marked) => {
    const expected = marked.replace("@", "").indexOf("^");
    const pos = marked.replace("^", "").indexOf("@");
    const doc = marked.replace("^", "").replace("@", "");
    expect(topLevelBlockStart(indexedState(doc), pos, 1_000)).toBe(expected);
  });

  it("reaches back across chunks, and no further than asked", () => {
    const fence = "```\n" + "code line\n".repeat(2_000) + "```\n";
    const doc = "intro\n\n" + fence + "after\n";
    const inside = doc.indexOf("code line", 15_000);
    const state = indexedState(doc);
    expect(topLevelBlockStart(state, inside, inside)).toBe(doc.indexOf("```"));
    expect(topLevelBlockStart(state, inside, 1_000)).toBeNull();
    expect(topLevelBlockStart(state, doc.indexOf("after"), 100)).toBe(doc.indexOf("after"));
  });

  it("follows edits made since the index was last asked", () => {
    const doc = "para\n\n" + "line\n\n".repeat(600) + "last\n";
    let state = indexedState(doc);
    documentHeadings(state);
    state = state.update({ changes: { from: 0, insert: "```\n" } }).state;
    expect(topLevelBlockStart(state, state.doc.length - 2, state.doc.length)).toBe(0);
  });
});

describe("headingList", () => {
  // Headings in some chunks, none in others (a long stretch of plain lines).
  const plain = "本文の行です。\n".repeat(700);
  const doc = `前置き\n${plain}# 一\n## 二\n${plain}${plain}### 三\n本文\n#### 四\n${plain}`;

  it("reads every heading by index, and nothing outside the list", () => {
    const list = headingList(indexedState(doc));
    expect(headingsOf(list)).toEqual(parsedOutline(doc));
    expect([list.at(-1), list.at(list.length)]).toEqual([undefined, undefined]);
  });

  it("finds the last heading at or before any position", () => {
    const state = indexedState(doc);
    const list = headingList(state);
    const items = documentHeadings(state);
    const starts = items.flatMap((item) => [item.from - 1, item.from, item.from + 1]);
    for (const pos of [0, 5, doc.indexOf("本文\n#"), doc.length, ...starts]) {
      const expected = items.findLastIndex((item) => item.from <= pos);
      expect(list.indexBefore(pos), `at ${pos}`).toBe(expected);
    }
  });

  it("is shared by states that differ only in their selection, and made anew after an edit", () => {
    const state = indexedState(doc);
    const list = headingList(state);
    expect(headingList(state.update({ selection: { anchor: 10 } }).state)).toBe(list);
    const edited = state.update({ changes: { from: doc.indexOf("## 二") + 3, insert: "第" } }).state;
    expect(headingList(edited).at(1)?.text).toBe("第二");
    expect(list.at(1)?.text).toBe("二");
  });
});
