// @vitest-environment jsdom
import { undoDepth } from "@codemirror/commands";
import { EditorView } from "@codemirror/view";
import { act, cleanup, render } from "@testing-library/react";
import { createRef, type MutableRefObject } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { EditorHost, type EditorHostProps } from "./EditorHost";
import { createEditorState } from "./create_editor_state";
import { installRangeGeometry } from "./jsdom_range_shim";
import { headingsOf } from "./outline/heading_list";
import { OutlineStore } from "./outline/outline_store";
import { markVisibility } from "./preview/mark_visibility";
import { SettingsStore } from "./settings_store";

installRangeGeometry();

function mount(props: Partial<EditorHostProps> = {}) {
  const viewRef = createRef<EditorView | null>() as MutableRefObject<EditorView | null>;
  viewRef.current = null;
  const all: EditorHostProps = { docKey: "sample#0", value: "# A\n", viewRef, onChange: () => {}, ...props };
  const result = render(<EditorHost {...all} />);
  const rerender = (next: Partial<EditorHostProps>) => result.rerender(<EditorHost {...all} {...next} />);
  return { viewRef, view: () => viewRef.current!, rerender, unmount: result.unmount, container: result.container };
}

afterEach(() => {
  cleanup();
  SettingsStore.setState({ showMarkdownMarks: false, bodyFontPt: 11, fontId: "default" });
});

describe("EditorHost life cycle", () => {
  it("creates one view inside the editor-host element and lists the outline at once", () => {
    const host = mount({ value: "# Title\n" });
    expect(host.container.querySelector(".editor-host > .cm-editor")).not.toBeNull();
    expect(host.view().state.doc.toString()).toBe("# Title\n");
    expect(headingsOf(OutlineStore.getState().items).map((i) => i.text)).toEqual(["Title"]);
  });

  it("ignores a new value under the same key: text, selection and history stay", () => {
    const host = mount({ value: "abc" });
    const view = host.view();
    view.dispatch({ changes: { from: 3, insert: "d" }, selection: { anchor: 2 } });
    const state = view.state;
    host.rerender({ value: "something else" });
    expect(host.view()).toBe(view);
    expect(view.state).toBe(state);
    expect(view.state.doc.toString()).toBe("abcd");
    expect(view.state.selection.main.head).toBe(2);
    expect(undoDepth(view.state)).toBe(1);
  });

  it("shows a fresh state, without history, when the key changes", () => {
    const host = mount({ value: "abc" });
    host.view().dispatch({ changes: { from: 0, insert: "x" } });
    host.rerender({ docKey: "sample#1", value: "# New\n" });
    expect(host.view().state.doc.toString()).toBe("# New\n");
    expect(undoDepth(host.view().state)).toBe(0);
    expect(headingsOf(OutlineStore.getState().items).map((i) => i.text)).toEqual(["New"]);
  });

  it("leaves the state to the tab operations when tab-managed, and only lists the outline", () => {
    const host = mount({ value: "abc" });
    const tabState = createEditorState("## Tab\n");
    host.view().setState(tabState);
    host.rerender({ docKey: "tab-1", value: "ignored", tabManaged: true });
    expect(host.view().state.doc.toString()).toBe("## Tab\n");
    expect(headingsOf(OutlineStore.getState().items).map((i) => i.text)).toEqual(["Tab"]);
  });

  it("forwards every change to the onChange it was given last", () => {
    const first = vi.fn();
    const last = vi.fn();
    const host = mount({ onChange: first });
    host.rerender({ onChange: last });
    host.view().dispatch({ changes: { from: 0, insert: "x" } });
    expect(first).not.toHaveBeenCalled();
    expect(last).toHaveBeenCalledWith(host.view().state);
  });

  it("destroys the view and clears the reference on unmount", () => {
    const host = mount();
    const view = host.view();
    host.unmount();
    expect(host.viewRef.current).toBeNull();
    expect(view.dom.isConnected).toBe(false);
  });
});

describe("settings synchronisation", () => {
  it("follows the theme and the mark visibility in the live view", () => {
    const host = mount();
    host.rerender({ dark: true });
    expect(host.view().state.facet(EditorView.darkTheme)).toBe(true);
    act(() => SettingsStore.getState().setShowMarkdownMarks(true));
    expect(host.view().state.facet(markVisibility)).toBe(true);
  });

  it("writes the typography variables on mount and when the size or font changes", () => {
    document.documentElement.removeAttribute("style");
    const host = mount();
    expect(document.documentElement.style.getPropertyValue("--fs-body")).toBe("14.67px");
    const measure = vi.spyOn(host.view(), "requestMeasure");
    act(() => SettingsStore.getState().setBodyFontPt(18));
    expect(document.documentElement.style.getPropertyValue("--fs-body")).toBe("24px");
    expect(measure).toHaveBeenCalledTimes(1);
    act(() => SettingsStore.getState().setFontId("meiryo"));
    expect(document.documentElement.style.getPropertyValue("--jp")).toContain("Meiryo");
    expect(measure).toHaveBeenCalledTimes(2);
  });

  it("brings a state restored by the tab operations up to the current theme and marks", () => {
    const host = mount();
    const stored = createEditorState("cached");
    host.rerender({ dark: true });
    act(() => SettingsStore.getState().setShowMarkdownMarks(true));
    host.view().setState(stored);
    host.rerender({ docKey: "tab-2", tabManaged: true, dark: true });
    expect(host.view().state.facet(EditorView.darkTheme)).toBe(true);
    expect(host.view().state.facet(markVisibility)).toBe(true);
  });
});
