// @vitest-environment jsdom
import { history, undo, undoDepth } from "@codemirror/commands";
import type { EditorView } from "@codemirror/view";
import { describe, expect, it } from "vitest";
import { listDecorations } from "./lists";
import { describeView, viewOf } from "./test_support";

// "- a" 0-3, "1. b" 4-8, "- [ ] open" 9-19 (marker 11-14),
// "- [X] done" 20-30 (marker 22-25), "z" at 32.
const doc = "- a\n1. b\n- [ ] open\n- [X] done\n\nz";

function viewAt(caret: number, text = doc): EditorView {
  return viewOf(text, caret, { layers: [history(), listDecorations()] });
}

function click(target: Element, type = "click"): MouseEvent {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

const boxes = (view: EditorView) => [...view.contentDOM.querySelectorAll("input.cm-velora-checkbox")] as HTMLInputElement[];

describe("list marks and task boxes", () => {
  it("colours bullets and numbers and puts a box after each task marker", () => {
    const view = viewAt(32);
    expect(describeView(view)).toEqual([
      "0-1 cm-velora-ul-mark",
      "4-6 cm-velora-ol-mark",
      "9-10 cm-velora-ul-mark",
      '14-14 TaskCheckboxWidget {"checked":false,"from":11,"to":14}',
      "20-21 cm-velora-ul-mark",
      '25-25 TaskCheckboxWidget {"checked":true,"from":22,"to":25}',
      "25-30 cm-velora-task-done",
    ]);
    const [open, done] = boxes(view);
    expect([open.checked, done.checked]).toEqual([false, true]);
    expect(open.getAttribute("aria-label")).toBe("task checkbox");
    view.destroy();
  });

  it.each([
    ["an open task", 0, "- [x] open", "- [ ] open"],
    ["a task done with X", 1, "- [ ] done", "- [X] done"],
  ])("a click on %s writes its opposite as one undoable change, caret kept", (_kind, index, after, before) => {
    // The caret sits inside the first marker, where a replacement would move it.
    const view = viewAt(12);
    const box = boxes(view)[index];
    expect(click(box, "mousedown").defaultPrevented).toBe(true);
    expect(click(box).defaultPrevented).toBe(true);
    expect(view.state.doc.line(3 + index).text).toBe(after);
    expect(view.state.selection.main.head).toBe(12);
    expect(undoDepth(view.state)).toBe(1);
    undo(view);
    expect(view.state.doc.line(3 + index).text).toBe(before);
    expect(view.state.doc.toString()).toBe(doc);
    view.destroy();
  });

  it("draws the box anew after a click: ticked, the rest of the line struck through", () => {
    const view = viewAt(32);
    click(boxes(view)[0]);
    expect(boxes(view)[0].checked).toBe(true);
    expect(describeView(view)).toContain("14-19 cm-velora-task-done");
    view.destroy();
  });

  it("finds the marker where the box is now, after text before it changed", () => {
    const view = viewAt(32);
    view.dispatch({ changes: { from: 0, insert: "intro\n\n" } });
    click(boxes(view)[0]);
    expect(view.state.doc.line(5).text).toBe("- [x] open");
    view.destroy();
  });
});
