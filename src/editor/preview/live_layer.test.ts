// @vitest-environment jsdom
import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { Compartment, EditorState, StateEffect } from "@codemirror/state";
import { Decoration, EditorView } from "@codemirror/view";
import { installRangeGeometry } from "../jsdom_range_shim";
import { describe, expect, it } from "vitest";
import { DecorationCollector, liveDecorationLayer, markDim, selectionTouches } from "./live_layer";
import { markVisibility } from "./mark_visibility";
import { skipBlanks } from "./skip_blanks";
import { markdownSupport } from "../markdown_support";
import { describeSet, stateOf } from "./test_support";

describe("selectionTouches", () => {
  // The range 4..8 of "0123456789".
  it.each([
    [3, 3, false],
    [4, 4, true],
    [6, 6, true],
    [8, 8, true],
    [9, 9, false],
    [0, 3, false],
    [0, 4, true],
    [8, 10, true],
    [9, 10, false],
  ])("selection %i..%i touches 4..8: %s", (anchor, head, touches) => {
    expect(selectionTouches(stateOf("0123456789", anchor, head), 4, 8)).toBe(touches);
  });
});

describe("skipBlanks", () => {
  it.each([
    ["#  Title", 1, 8, 3],
    ["#\t Title", 1, 8, 3],
    ["#   ", 1, 4, 4],
    ["#   x", 1, 3, 3],
    ["x", 0, 1, 0],
  ])("skipBlanks(%j, %i, %i) = %i", (text, start, limit, expected) => {
    expect(skipBlanks(text, start, limit)).toBe(expected);
  });
});

describe("DecorationCollector", () => {
  it("sorts by position and side and keeps a repeated range once", () => {
    const out = new DecorationCollector();
    const line = Decoration.line({ class: "l" });
    out.add(5, 6, markDim);
    out.add(0, 2, markDim);
    out.add(5, 6, markDim);
    out.addLine(0, line);
    out.add(0, 2, Decoration.mark({ class: "cm-velora-mark" }));
    out.addLine(0, line);
    expect(describeSet(out.finish())).toEqual(["0-0 l", "0-2 cm-velora-mark", "5-6 cm-velora-mark"]);
  });
});

describe("liveDecorationLayer", () => {
  function countingView(doc: string) {
    let builds = 0;
    const layer = liveDecorationLayer(() => {
      builds++;
      return Decoration.none;
    });
    const marks = new Compartment();
    // Built directly: the long text must keep the partly parsed tree of a new state.
    installRangeGeometry();
    const state = EditorState.create({ doc, extensions: [markdownSupport(), marks.of(markVisibility.of(false)), layer] });
    const view = new EditorView({ state, parent: document.body });
    return { view, marks, builds: () => builds };
  }

  const unrelated = StateEffect.define<null>();
  const updates: [string, boolean, (view: EditorView, marks: Compartment) => void][] = [
    ["text change", true, (view) => view.dispatch({ changes: { from: 0, insert: "x" } })],
    ["selection set", true, (view) => view.dispatch({ selection: { anchor: 2 } })],
    ["mark visibility", true, (view, marks) => view.dispatch({ effects: marks.reconfigure(markVisibility.of(true)) })],
    ["same mark visibility", false, (view, marks) => view.dispatch({ effects: marks.reconfigure(markVisibility.of(false)) })],
    ["unrelated effect", false, (view) => view.dispatch({ effects: unrelated.of(null) })],
  ];

  it.each(updates)("after a %s rebuilds: %s", (_name, rebuilds, update) => {
    const { view, marks, builds } = countingView("# one\n\ntwo\n\n".repeat(20_000));
    const before = builds();
    update(view, marks);
    expect(builds() - before).toBe(rebuilds ? 1 : 0);
    view.destroy();
  });

  // The parser hands over more of a long document later, with no other
  // change. That matters only where the old tree stopped short of the
  // viewport: the parse of a new state covers its first 3000 characters.
  it.each([
    ["short lines: the first tree already reaches past the viewport", "# one\n\ntwo\n\n", false],
    ["long lines: the first tree ends inside the viewport", `# one\n\n${"word ".repeat(200)}\n\n`, true],
  ])("after a tree grown by the parser (%s) rebuilds: %s", (_name, unit, rebuilds) => {
    const { view, builds } = countingView(unit.repeat(20_000));
    const before = builds();
    expect(syntaxTree(view.state).length).toBeLessThan(view.state.doc.length);
    ensureSyntaxTree(view.state, view.state.doc.length, 10_000);
    view.dispatch({ effects: unrelated.of(null) });
    expect(builds() - before).toBe(rebuilds ? 1 : 0);
    view.destroy();
    // A whole parse of a 20 MB document: seconds on a busy machine.
  }, 60_000);
});
