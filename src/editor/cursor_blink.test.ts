// @vitest-environment jsdom
import { EditorView } from "@codemirror/view";
import { afterEach, expect, it, vi } from "vitest";
import { createEditorState } from "./create_editor_state";
import { installRangeGeometry } from "./jsdom_range_shim";

installRangeGeometry();

afterEach(() => {
  document.body.innerHTML = "";
  vi.useRealTimers();
});

it("blinks the drawn cursor every 600 ms, shown again after each edit, and rests without the focus", () => {
  vi.useFakeTimers();
  const view = new EditorView({ state: createEditorState("text"), parent: document.body });
  const layer = view.scrollDOM.querySelector<HTMLElement>(".cm-cursorLayer")!;
  const shown = () => layer.style.visibility !== "hidden";
  // Without the focus nothing blinks.
  vi.advanceTimersByTime(2000);
  expect(shown()).toBe(true);

  view.focus();
  vi.advanceTimersByTime(20);
  expect(view.hasFocus).toBe(true);
  const blinks: boolean[] = [];
  for (let i = 0; i < 4; i++) {
    vi.advanceTimersByTime(600);
    blinks.push(shown());
  }
  expect(blinks).toEqual([false, true, false, true]);

  vi.advanceTimersByTime(300);
  view.dispatch({ changes: { from: 4, insert: "!" }, selection: { anchor: 5 } });
  vi.advanceTimersByTime(599);
  expect(shown()).toBe(true);
  vi.advanceTimersByTime(1);
  expect(shown()).toBe(false);

  view.contentDOM.blur();
  vi.advanceTimersByTime(20);
  expect(shown()).toBe(true);
  vi.advanceTimersByTime(2000);
  expect(shown()).toBe(true);
  view.destroy();
});
