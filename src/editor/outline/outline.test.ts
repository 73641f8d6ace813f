// @vitest-environment jsdom
import { ensureSyntaxTree } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  OUTLINE_REBUILD_DELAY_MS,
  OutlineStore,
  extractOutline,
  headingList,
  headingsOf,
  jumpToHeading,
  refreshOutline,
  scheduleOutlineUpdate,
  updateActiveHeading,
} from "./index";
import { markdownSupport } from "../markdown_support";
import { installRangeGeometry } from "../jsdom_range_shim";

// A jump lays the editor out before it paints, which measures text ranges.
installRangeGeometry();

const language = markdownSupport();

// A state whose tree reaches the end of its text: the first parse of a
// state has a time budget, which a busy machine can exceed.
function stateOf(doc: string): EditorState {
  const state = EditorState.create({ doc, extensions: language });
  ensureSyntaxTree(state, doc.length, 10_000);
  return state.update({}).state;
}

// A view whose updates feed the outline, as the editor's listener does.
function viewOf(doc: string): EditorView {
  const listener = EditorView.updateListener.of((u) => {
    if (u.docChanged || u.selectionSet) scheduleOutlineUpdate(u.view, u.docChanged, u.selectionSet);
  });
  return new EditorView({ state: EditorState.create({ doc, extensions: [language, listener] }), parent: document.body });
}

const texts = (doc: string) => extractOutline(stateOf(doc)).map((item) => item.text);
const store = () => OutlineStore.getState();

afterEach(() => {
  store().clear();
  vi.useRealTimers();
  document.body.innerHTML = "";
});

describe("extractOutline", () => {
  it("lists level, start and line of each ATX heading in document order", () => {
    expect(extractOutline(stateOf("intro\n# One\n\n### Three\n"))).toEqual([
      { level: 1, text: "One", from: 6, line: 2 },
      { level: 3, text: "Three", from: 13, line: 4 },
    ]);
  });

  it.each([
    ["## Title ##", "Title ##"],
    ["#", "（無題）"],
    ["###   ", "（無題）"],
    ["# **太字** と `code`", "**太字** と `code`"],
    ["#\t\u3000見出し\u3000", "見出し"],
    ["> ## 引用の中", "引用の中"],
    ["- # 項目の中", "項目の中"],
  ])("takes %j as %j", (doc, text) => {
    expect(texts(doc)).toEqual([text]);
  });

  it("leaves out setext headings, code and documents without headings", () => {
    expect(texts("Title\n=====\n\nSub\n---\n")).toEqual([]);
    expect(texts("```\n# not a heading\n```\n")).toEqual([]);
    expect(texts("")).toEqual([]);
  });
});

describe("updateActiveHeading", () => {
  const doc = "before\n# A\ntext\n## B\n";
  it.each([
    [0, null],
    [7, 7],
    [9, 7],
    [14, 7],
    [16, 16],
    [doc.length, 16],
  ])("with the caret at %s marks %s", (caret, active) => {
    const view = viewOf(doc);
    store().setItems(headingList(view.state));
    view.dispatch({ selection: { anchor: caret } });
    updateActiveHeading(view);
    expect(store().activeFrom).toBe(active);
    view.destroy();
  });
});

describe("scheduled rebuild", () => {
  beforeEach(() => vi.useFakeTimers());

  it("rebuilds once, 200 ms after the last edit, and follows the caret at once", () => {
    const view = viewOf("# A\n\n# B\n");
    refreshOutline(view);
    view.dispatch({ changes: { from: 3, insert: "x" } });
    vi.advanceTimersByTime(OUTLINE_REBUILD_DELAY_MS - 1);
    view.dispatch({ changes: { from: 4, insert: "y" } });
    vi.advanceTimersByTime(OUTLINE_REBUILD_DELAY_MS - 1);
    expect(headingsOf(store().items).map((i) => i.text)).toEqual(["A", "B"]);
    vi.advanceTimersByTime(1);
    expect(headingsOf(store().items).map((i) => i.text)).toEqual(["Axy", "B"]);

    view.dispatch({ selection: { anchor: view.state.doc.length } });
    expect(store().activeFrom).toBe(7);
    expect(window.__veloraOutlineTimer).toBeUndefined();
    view.destroy();
  });

  it("drops a pending rebuild when another document is refreshed in", () => {
    const first = viewOf("# First\n");
    first.dispatch({ changes: { from: 7, insert: "!" } });
    const second = viewOf("# Second\n");
    refreshOutline(second);
    vi.advanceTimersByTime(OUTLINE_REBUILD_DELAY_MS * 2);
    expect(headingsOf(store().items).map((i) => i.text)).toEqual(["Second"]);
    first.destroy();
    second.destroy();
  });
});

describe("a long text shown for the first time", () => {
  beforeEach(() => vi.useFakeTimers());
  const long = () => viewOf("# 最初\n\n" + "本文の行です。\n".repeat(30_000) + "# 最後\n");

  it("has its headings read once it has been painted, with no word of an empty outline meanwhile", () => {
    const view = long();
    refreshOutline(view);
    expect(store()).toMatchObject({ reading: true, activeFrom: null });
    expect(store().items.length).toBe(0);
    vi.advanceTimersToNextFrame();
    vi.runOnlyPendingTimers();
    expect(store().reading).toBe(false);
    expect(headingsOf(store().items).map((i) => i.text)).toEqual(["最初", "最後"]);
    view.destroy();
  });

  it("gives way to the next document refreshed in before that", () => {
    const first = long();
    refreshOutline(first);
    const second = viewOf("# 次\n");
    refreshOutline(second);
    vi.advanceTimersToNextFrame();
    vi.runOnlyPendingTimers();
    expect(headingsOf(store().items).map((i) => i.text)).toEqual(["次"]);
    first.destroy();
    second.destroy();
  });
});

describe("jumpToHeading", () => {
  it("puts the caret on the heading, focuses and marks it at once", () => {
    const view = viewOf("text\n# A\n\n## B\n");
    refreshOutline(view);
    jumpToHeading(view, 10);
    expect(view.state.selection.main.head).toBe(10);
    expect(view.hasFocus).toBe(true);
    expect(store().activeFrom).toBe(10);
    view.destroy();
  });

  it.each([
    [500, 3],
    [-4, 0],
  ])("clamps a stale position %s to %s", (from, pos) => {
    const view = viewOf("# A");
    expect(() => jumpToHeading(view, from)).not.toThrow();
    expect(view.state.selection.main.head).toBe(pos);
    view.destroy();
  });
});
