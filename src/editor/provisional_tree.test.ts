// @vitest-environment jsdom
import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { EditorState, type Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installRangeGeometry } from "./jsdom_range_shim";
import { editorMarkdownLanguage, markdownSupport } from "./markdown_support";
import { headingIndex } from "./outline/heading_index";
import { buildCode } from "./preview/code";
import { buildEmphasis } from "./preview/emphasis";
import { buildHeadings } from "./preview/headings";
import { type DrawnDocument, forEachVisibleNode } from "./preview/live_layer";
import { markVisibility } from "./preview/mark_visibility";
import { describeSet, stateOf } from "./preview/test_support";
import { provisionalStyling } from "./provisional_parse";
import { provisionalTree, provisionalTreeChanged, REACH, setProvisionalTree, treeToDraw, windowFor } from "./provisional_tree";

// Real documents nobody here wrote, one after another: badges and HTML,
// long fenced examples, nested lists, tables.
const CORPUS = [
  "@testing-library/dom/README.md",
  "undici/docs/docs/api/Dispatcher.md",
  "@lezer/markdown/README.md",
  "selenium-webdriver/CHANGES.md",
  "@codemirror/view/CHANGELOG.md",
]
  .map((name) => join("node_modules", name))
  .filter((path) => statSync(path, { throwIfNoEntry: false })?.isFile())
  .map((path) => readFileSync(path, "utf8"));
const REAL_TEXT = CORPUS.join("\n");

/** A state whose parser has not started: everything drawn comes from the provisional tree. */
function unparsedState(doc: string, extensions: Extension[] = []): EditorState {
  return EditorState.create({ doc, extensions: [headingIndex, provisionalTree, markVisibility.of(false), ...extensions] });
}

function drawn(state: EditorState, range: { from: number; to: number }): DrawnDocument {
  return { state, visibleRanges: [range], viewport: range };
}

/**
 * The nodes a layer's walk meets in the drawn lines, save the document node
 * and the blocks reaching the last line: the window ends there, so they end
 * there too, where the whole parse goes on.
 */
function visited(view: DrawnDocument): string[] {
  const seen: string[] = [];
  forEachVisibleNode(view, (node) => {
    if (node.name !== "Document" && node.to < view.viewport.to) seen.push(`${node.name} ${node.from}-${node.to}`);
  });
  return seen;
}

const LAYERS = { headings: buildHeadings, emphasis: buildEmphasis, code: buildCode };

/** Screenfuls (about 60 lines) starting every `step` lines through the text. */
function screens(doc: string, step: number): { from: number; to: number }[] {
  const state = EditorState.create({ doc });
  const out: { from: number; to: number }[] = [];
  for (let line = 1; line + 60 <= state.doc.lines; line += step) {
    out.push({ from: state.doc.line(line).from, to: state.doc.line(line + 60).to });
  }
  return out;
}

describe("a provisional window draws as the whole parse does", () => {
  const full = stateOf(REAL_TEXT, 0, 0, [markVisibility.of(false)]);
  const unparsed = unparsedState(REAL_TEXT);

  it("has real text to read", () => {
    expect(CORPUS.length).toBeGreaterThanOrEqual(3);
    expect(syntaxTree(full).length).toBe(REAL_TEXT.length);
  });

  it.each(screens(REAL_TEXT, 97))("lines $from-$to", (range) => {
    const window = windowFor(unparsed, range);
    if (window === null) {
      // Only a block open across the whole reach (a long HTML table of
      // contributors) leaves the lines to the parser.
      const block = syntaxTree(full).topNode.childBefore(range.from + 1)!;
      expect(range.from - block.from).toBeGreaterThan(REACH / 2);
      return;
    }
    const provisional = unparsed.update({ effects: setProvisionalTree.of(window) }).state;
    expect(window!.from).toBeLessThanOrEqual(range.from);
    expect(visited(drawn(provisional, range))).toEqual(visited(drawn(full, range)));
    for (const [name, build] of Object.entries(LAYERS)) {
      expect(describeSet(build(drawn(provisional, range))), name).toEqual(describeSet(build(drawn(full, range))));
    }
  });
});

describe("the provisional tree in the state", () => {
  const doc = Array.from({ length: 400 }, (_, n) => `## 節 ${n}\n\n本文 **${n}** です。\n\n\`\`\`\n# コード\n\`\`\`\n`).join("\n");
  const middle = doc.indexOf("## 節 200");
  const range = { from: middle, to: doc.indexOf("## 節 210") };

  function withWindow(state: EditorState): EditorState {
    return state.update({ effects: setProvisionalTree.of(windowFor(state, range)) }).state;
  }

  it("is kept as it is through an edit beyond it", () => {
    const before = withWindow(unparsedState(doc));
    const after = before.update({ changes: { from: doc.length, insert: "\n末尾\n" } }).state;
    expect(after.field(provisionalTree)).toBe(before.field(provisionalTree));
    expect(provisionalTreeChanged(before, after)).toBe(false);
  });

  it("is parsed again through an edit inside it, the edit read", () => {
    const before = withWindow(unparsedState(doc));
    const at = doc.indexOf("本文 **205**");
    const after = before.update({ changes: { from: at, insert: "# " } }).state;
    const window = after.field(provisionalTree)!;
    expect(window.from).toBe(before.field(provisionalTree)!.from);
    expect(window.to).toBe(before.field(provisionalTree)!.to + 2);
    expect(treeToDraw(after, range).resolveInner(at + 3, 1).name).toBe("ATXHeading1");
  });

  it("gives way to the parser's tree once that reaches the lines, with the same drawing", () => {
    const start = withWindow(EditorState.create({ doc, extensions: [markdownSupport(), headingIndex, provisionalTree, markVisibility.of(false)] }));
    // The state's first parse stops after a few milliseconds, far above the middle.
    expect(syntaxTree(start).length).toBeLessThan(range.from);
    const early = describeSet(buildHeadings(drawn(start, range)));
    expect(early.some((line) => line.includes("cm-velora-h2"))).toBe(true);

    ensureSyntaxTree(start, doc.length, 60_000);
    const parsed = start.update({}).state;
    expect(treeToDraw(parsed, range)).toBe(syntaxTree(parsed));
    expect(describeSet(buildHeadings(drawn(parsed, range)))).toEqual(early);
    // The next update lets the window go.
    expect(parsed.update({}).state.field(provisionalTree)).toBeNull();
  });
});

describe("the plugin in a view", () => {
  afterEach(() => {
    vi.restoreAllMocks();
    document.body.innerHTML = "";
  });

  it("parses no window while the parser's tree covers the drawn lines, typing included", async () => {
    installRangeGeometry();
    const doc = Array.from({ length: 200 }, (_, n) => `## 節 ${n}\n\n本文 ${n}\n`).join("\n");
    const state = EditorState.create({ doc, extensions: [markdownSupport(), headingIndex, provisionalStyling] });
    ensureSyntaxTree(state, doc.length, 10_000);
    const view = new EditorView({ state: state.update({}).state, parent: document.body });
    const windows = vi.spyOn(editorMarkdownLanguage.parser, "parse");
    for (let i = 0; i < 20; i++) {
      view.dispatch({ changes: { from: 10 + i, insert: "x" }, userEvent: "input.type" });
      await Promise.resolve();
    }
    expect(windows).not.toHaveBeenCalled();
    expect(view.state.field(provisionalTree)).toBeNull();
    view.destroy();
  });

  it("hands the drawn lines a window when the parser's tree stops short of them", async () => {
    installRangeGeometry();
    const doc = Array.from({ length: 40 }, (_, n) => `## 節 ${n}\n\n本文 ${n}\n`).join("\n");
    // No language: the parser's tree is empty, as it is far ahead of the parse.
    const view = new EditorView({ state: unparsedState(doc, [provisionalStyling]), parent: document.body });
    await Promise.resolve();
    const window = view.state.field(provisionalTree);
    expect(window).not.toBeNull();
    expect(window!.from).toBeLessThanOrEqual(view.viewport.from);
    expect(window!.to).toBeGreaterThanOrEqual(view.viewport.to);
    view.destroy();
  });
});
