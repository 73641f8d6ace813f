// @vitest-environment jsdom
import type { EditorView } from "@codemirror/view";
import { describe, expect, it } from "vitest";
import { describeSet, describeView, stateOf, viewOf } from "../test_support";
import { tableDecorations } from "./table_field";

// "# Title" 0-7; the table 8-33: "| a | b |" 8-17, "|---|---|" 18-27,
// "| 1 |" 28-33; an empty line at 34; "after" 35-40.
const doc = "# Title\n| a | b |\n|---|---|\n| 1 |\n\nafter";
const drawn = ['8-33 table+0 {"headers":["a","b"],"rows":[["1"]]} block'];
const dim = "cm-velora-mark";
const source = [
  "8-8 cm-velora-table-row cm-velora-table-header",
  `8-9 ${dim}`,
  `12-13 ${dim}`,
  `16-17 ${dim}`,
  "18-18 cm-velora-table-row cm-velora-table-delim",
  `18-19 ${dim}`,
  `22-23 ${dim}`,
  `26-27 ${dim}`,
  "28-28 cm-velora-table-row",
  `28-29 ${dim}`,
  `32-33 ${dim}`,
];

const tablesAt = (text: string, anchor: number, head = anchor) =>
  describeSet(stateOf(text, anchor, head, [tableDecorations]).field(tableDecorations));

describe("table decorations", () => {
  it.each([
    ["at the end of the line above", 7, drawn],
    ["at the table's first character", 8, source],
    ["inside a cell", 13, source],
    ["at the end of the last row", 33, source],
    ["on the empty line below", 34, drawn],
    ["at the document's end", 40, drawn],
  ])("caret %s (%i)", (_where, caret, expected) => {
    expect(tablesAt(doc, caret)).toEqual(expected);
  });

  it("shows the source for a selection reaching into the table", () => {
    expect(tablesAt(doc, 0, 8)).toEqual(source);
  });

  it.each([
    ["indented", "  | a |\n  |---|\n  | 1 |", '0-23 table+2 {"headers":["a"],"rows":[["1"]]} block'],
    ["in a list item", "- item\n  | a |\n  |---|\n  | 1 |", '7-30 table+2 {"headers":["a"],"rows":[["1"]]} block'],
    // The quote marks before the rows are not cells.
    ["in a quote", "> | a | b |\n> |---|---|\n> | 1 | 2 |", '0-35 table+2 {"headers":["a","b"],"rows":[["1","2"]]} block'],
  ])("draws a table %s over its whole lines", (_kind, text, expected) => {
    expect(tablesAt(`${text}\n\nz`, text.length + 2)).toEqual([expected]);
  });

  it("keeps an escaped pipe as cell text: one cell drawn, the pipe not dimmed in the source", () => {
    // "| a \\| b |" 0-10, "|---|" 11-16.
    const text = "| a \\| b |\n|---|\n\nz";
    expect(tablesAt(text, text.length)).toEqual(['0-16 table+0 {"headers":["a | b"],"rows":[]} block']);
    expect(tablesAt(text, 0)).toEqual([
      "0-0 cm-velora-table-row cm-velora-table-header",
      `0-1 ${dim}`,
      `9-10 ${dim}`,
      "11-11 cm-velora-table-row cm-velora-table-delim",
      `11-12 ${dim}`,
      `15-16 ${dim}`,
    ]);
  });

  it("takes a caret on the indentation before the table for outside it", () => {
    expect(tablesAt("  | a |\n  |---|\n  | 1 |", 0)).toEqual(['0-23 table+2 {"headers":["a"],"rows":[["1"]]} block']);
  });

  it("draws again, with the new text, once the caret leaves a table edited as source", () => {
    let state = stateOf(doc, 32, 32, [tableDecorations]);
    state = state.update({ changes: { from: 31, insert: "x" }, selection: { anchor: 32 } }).state;
    expect(describeSet(state.field(tableDecorations))).toContain("28-28 cm-velora-table-row");
    state = state.update({ selection: { anchor: state.doc.length } }).state;
    expect(describeSet(state.field(tableDecorations))).toEqual([
      '8-34 table+0 {"headers":["a","b"],"rows":[["1x"]]} block',
    ]);
  });
});

describe("pressing a drawn table", () => {
  const press = (view: EditorView) => {
    const wrap = view.contentDOM.querySelector(".cm-velora-table-widget-wrap") as HTMLElement;
    const event = new MouseEvent("mousedown", { bubbles: true, cancelable: true });
    wrap.dispatchEvent(event);
    return event;
  };

  it.each([
    ["at the margin", "| a |\n|---|\n| 1 |", 0],
    ["indented", "  | a |\n  |---|\n  | 1 |", 2],
    ["in a list item", "- item\n  | a |\n  |---|\n  | 1 |", 9],
    ["in a quote", "> | a |\n> |---|\n> | 1 |", 2],
  ])("puts the caret at the start of a table %s and shows its source", (_kind, text, tableFrom) => {
    const view = viewOf(`${text}\n\nz`, text.length + 2, { layers: [tableDecorations] });
    expect(press(view).defaultPrevented).toBe(true);
    expect(view.state.selection.main.head).toBe(tableFrom);
    expect(view.contentDOM.querySelector(".cm-velora-table-widget-wrap")).toBeNull();
    expect(describeView(view)).toContain(`${tableFrom}-${tableFrom + 1} ${dim}`);
    view.destroy();
  });

  it("finds the table's new start after text above it changed", () => {
    const view = viewOf(doc, 40, { layers: [tableDecorations] });
    const before = view.contentDOM.querySelector(".cm-velora-table-widget-wrap");
    view.dispatch({ changes: { from: 0, insert: "intro\n\n" } });
    // The drawn table stays; only its position changed.
    expect(view.contentDOM.querySelector(".cm-velora-table-widget-wrap")).toBe(before);
    press(view);
    expect(view.state.selection.main.head).toBe(15);
    view.destroy();
  });
});
