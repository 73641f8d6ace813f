// @vitest-environment jsdom
import { redo, undo } from "@codemirror/commands";
import { deleteMarkupBackward, insertNewlineContinueMarkup } from "@codemirror/lang-markdown";
import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { EditorSelection, type EditorState } from "@codemirror/state";
import { EditorView, runScopeHandlers } from "@codemirror/view";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createEditorState, type EditorChangeListener, type EditorLook } from "./create_editor_state";
import { markVisibility } from "./preview/mark_visibility";
import { linkPasteEdit } from "./link_paste";
import { SettingsStore } from "./settings_store";
import { OutlineStore, headingsOf, refreshOutline } from "./outline";
import { installRangeGeometry } from "./jsdom_range_shim";

installRangeGeometry();

// "|" marks the caret in these documents.
function viewAt(marked: string, onChange?: EditorChangeListener, look?: EditorLook): EditorView {
  const caret = Math.max(0, marked.indexOf("|"));
  const state = createEditorState(marked.replace("|", ""), onChange, look);
  const view = new EditorView({ state, parent: document.body });
  ensureSyntaxTree(view.state, view.state.doc.length, 1000);
  view.dispatch({ selection: { anchor: caret } });
  return view;
}

function marked(state: EditorState): string {
  const head = state.selection.main.head;
  return state.doc.sliceString(0, head) + "|" + state.doc.sliceString(head);
}

function press(view: EditorView, key: string, mods: KeyboardEventInit = {}): boolean {
  return runScopeHandlers(view, new KeyboardEvent("keydown", { key, ...mods }), "editor");
}

afterEach(() => {
  document.body.innerHTML = "";
  vi.useRealTimers();
  // A typed edit leaves an outline rebuild pending; it must not fire after
  // the test's window is gone.
  clearTimeout(window.__veloraOutlineTimer);
});

describe("Markdown Enter", () => {
  it.each([
    ["- a|", "- a\n- |"],
    ["* a|", "* a\n* |"],
    ["> one|", "> one\n> |"],
    ["1. a|\n2. b", "1. a\n2. |\n3. b"],
    ["3) a|", "3) a\n4) |"],
    ["- [ ] task|", "- [ ] task\n- [ ] |"],
    ["- [x] done|", "- [x] done\n- [ ] |"],
    ["- a\n- b\n- |", "- a\n- b\n|"],
    ["- a\n- |", "- a\n\n- |"],
    ["> - a|", "> - a\n> - |"],
    ["- a\n  - b|", "- a\n  - b\n  - |"],
    ["plain|", "plain\n|"],
    ["```\n- a|\n```", "```\n- a\n|\n```"],
  ])("%j becomes %j", (before, after) => {
    const view = viewAt(before);
    press(view, "Enter");
    expect(marked(view.state)).toBe(after);
  });

  it("Shift+Enter never continues markup", () => {
    const view = viewAt("- a|");
    press(view, "Enter", { shiftKey: true });
    expect(marked(view.state)).toBe("- a\n|");
  });

  it("is the language's own command ahead of the key map", () => {
    const view = viewAt("- a|");
    expect(insertNewlineContinueMarkup(view)).toBe(true);
  });
});

describe("Markdown Backspace", () => {
  it.each([
    ["- |", "|"],
    ["- a\n- |", "- a\n  |"],
    ["> |", "|"],
    ["-    |", "- |"],
    ["- a|", "- |"],
  ])("%j becomes %j", (before, after) => {
    const view = viewAt(before);
    press(view, "Backspace");
    expect(marked(view.state)).toBe(after);
  });

  it("deletes markup only right after it", () => {
    expect(deleteMarkupBackward(viewAt("- a|"))).toBe(false);
  });
});

describe("link paste", () => {
  function pasteOver(doc: string, from: number, to: number, text: string): string | null {
    const view = viewAt(doc);
    view.dispatch({ selection: { anchor: from, head: to } });
    const edit = linkPasteEdit(view.state, text);
    if (!edit) return null;
    view.dispatch(edit);
    return view.state.doc.toString();
  }

  it.each([
    ["www.example.com", "x [abc](https://www.example.com) y"],
    ["https://example.com/a", "x [abc](https://example.com/a) y"],
    ["mailto:a@b.jp", "x [abc](mailto:a@b.jp) y"],
    ["xmpp:room@x", "x [abc](xmpp:room@x) y"],
  ])("turns the selection into a link to %s", (text, result) => {
    expect(pasteOver("x abc y", 2, 5, text)).toBe(result);
  });

  it.each([
    ["an empty selection", "x abc y", 2, 2, "https://e.com"],
    ["a text that is no address", "x abc y", 2, 5, "example.com"],
    ["a selection holding an emphasis mark", "x *abc* y", 2, 6, "https://e.com"],
    ["a whole emphasis, marks included", "x *abc* y", 2, 7, "https://e.com"],
    ["a selection touching an emphasis mark", "x *abc* y", 3, 6, "https://e.com"],
    ["inline code", "x `abc` y", 3, 6, "https://e.com"],
    ["an existing link", "[abc](u)", 1, 4, "https://e.com"],
    ["a selection across two paragraphs", "ab\n\ncd", 1, 5, "https://e.com"],
    ["fenced code", "```\nabc\n```", 4, 7, "https://e.com"],
  ])("leaves the paste plain over %s", (_, doc, from, to, text) => {
    expect(pasteOver(doc, from, to, text)).toBeNull();
  });
});

describe("closing HTML tags", () => {
  // Runs the editor's input handlers as typing would.
  function type(view: EditorView, text: string): void {
    const { from, to } = view.state.selection.main;
    const insert = () => view.state.update({ changes: { from, to, insert: text }, selection: { anchor: from + text.length } });
    const handled = view.state.facet(EditorView.inputHandler).some((h) => h(view, from, to, text, insert));
    if (!handled) view.dispatch(insert());
  }

  it.each([
    ["<div|", ">", "<div>|</div>"],
    ["<div>\n<|", "/", "<div>\n</div>|"],
    ["<br|", ">", "<br>|"],
  ])("%j typed %j gives %j", (before, text, after) => {
    const view = viewAt(before);
    type(view, text);
    expect(marked(view.state)).toBe(after);
  });
});

describe("composition of a state", () => {
  it("keeps one selection range only", () => {
    const view = viewAt("abc def|");
    view.dispatch({ selection: EditorSelection.create([EditorSelection.cursor(1), EditorSelection.cursor(5)], 1) });
    expect(view.state.selection.ranges.map((r) => r.head)).toEqual([5]);
  });

  it("reports the new state after each change, not after a selection move", () => {
    const onChange = vi.fn();
    const view = viewAt("ab|", onChange);
    view.dispatch({ selection: { anchor: 0 } });
    expect(onChange).not.toHaveBeenCalled();
    view.dispatch({ changes: { from: 2, insert: "c" } });
    expect(onChange).toHaveBeenCalledWith(view.state);
  });

  it("lists the headings of the whole text at once, however far the parser has got", () => {
    const filler = "本文の段落です。".repeat(40) + "\n\n";
    const state = createEditorState("# First\n\n" + filler.repeat(600) + "## Last\n");
    const view = new EditorView({ state, parent: document.body });
    refreshOutline(view);
    expect(syntaxTree(view.state).length).toBeLessThan(view.state.doc.length);
    expect(headingsOf(OutlineStore.getState().items).map((i) => i.text)).toEqual(["First", "Last"]);
  });

  it("undoes typing in one event and redoes it", () => {
    vi.useFakeTimers();
    const view = viewAt("|");
    for (const ch of "abc") view.dispatch(view.state.replaceSelection(ch), { userEvent: "input.type" } as never);
    view.dispatch({ changes: { from: 3, insert: "d" }, userEvent: "input.type", selection: { anchor: 4 } });
    undo(view);
    expect(view.state.doc.toString()).toBe("");
    redo(view);
    expect(view.state.doc.toString()).toBe("abcd");
  });

  it("answers the web view's own undo and redo input events", () => {
    const view = viewAt("|");
    view.dispatch({ changes: { from: 0, insert: "x" }, userEvent: "input.type" });
    view.contentDOM.dispatchEvent(new InputEvent("beforeinput", { inputType: "historyUndo", cancelable: true }));
    expect(view.state.doc.toString()).toBe("");
    view.contentDOM.dispatchEvent(new InputEvent("beforeinput", { inputType: "historyRedo", cancelable: true }));
    expect(view.state.doc.toString()).toBe("x");
  });

  it("reads mark visibility, the dark flag and the caret-line option when it is built", () => {
    SettingsStore.setState({ showMarkdownMarks: true, highlightActiveLine: false });
    const view = viewAt("a|", undefined, { dark: true });
    expect(view.state.facet(markVisibility)).toBe(true);
    expect(view.state.facet(EditorView.darkTheme)).toBe(true);
    expect(view.contentDOM.querySelector(".cm-activeLine")).toBeNull();
    SettingsStore.setState({ showMarkdownMarks: false, highlightActiveLine: true });
    const fresh = viewAt("a|");
    expect(fresh.state.facet(markVisibility)).toBe(false);
    expect(fresh.state.facet(EditorView.darkTheme)).toBe(false);
    expect(fresh.contentDOM.querySelector(".cm-activeLine")).not.toBeNull();
  });

  it.each([
    ["Escape collapses to the head", "abc", 0, 3, "Escape", {}, "abc|"],
    ["Ctrl+/ comments with the HTML comment", "abc", 1, 1, "/", { ctrlKey: true }, "<!-- a|bc -->"],
    ["Shift+Alt+A comments a block", "abc", 0, 3, "A", { altKey: true, shiftKey: true }, "<!-- abc| -->"],
    ["Ctrl+Enter starts a line after the current one", "abc", 1, 1, "Enter", { ctrlKey: true }, "abc\n|"],
    ["Shift+Ctrl+K deletes the line", "a\nb", 2, 2, "K", { ctrlKey: true, shiftKey: true, keyCode: 75 } as KeyboardEventInit, "a|"],
  ])("%s", (_, doc, anchor, head, key, mods, after) => {
    const view = viewAt(doc);
    view.dispatch({ selection: { anchor, head } });
    press(view, key, mods);
    expect(marked(view.state)).toBe(after);
  });

  it("Ctrl+U undoes a selection change and Alt+U redoes it", () => {
    const view = viewAt("abc|");
    view.dispatch({ selection: { anchor: 1 } });
    press(view, "u", { ctrlKey: true });
    expect(view.state.selection.main.head).toBe(3);
    press(view, "u", { altKey: true });
    expect(view.state.selection.main.head).toBe(1);
  });
});
