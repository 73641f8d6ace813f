import { history, undo } from "@codemirror/commands";
import { EditorSelection, EditorState, type TransactionSpec } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { toggleLinkChange, toggleWrapChange } from "./toggle_markup";

// "|" marks the caret; "<" and ">" the selection's ends.
function stateOf(marked: string): EditorState {
  const caret = marked.indexOf("|");
  if (caret >= 0) return EditorState.create({ doc: marked.replace("|", ""), selection: EditorSelection.cursor(caret), extensions: history() });
  const from = marked.indexOf("<");
  const to = marked.indexOf(">") - 1;
  return EditorState.create({ doc: marked.replace("<", "").replace(">", ""), selection: EditorSelection.range(from, to), extensions: history() });
}

function shown(state: EditorState): string {
  const { from, to, empty } = state.selection.main;
  const doc = state.doc.toString();
  if (empty) return doc.slice(0, from) + "|" + doc.slice(from);
  return doc.slice(0, from) + "<" + doc.slice(from, to) + ">" + doc.slice(to);
}

function apply(state: EditorState, change: (s: EditorState) => TransactionSpec): EditorState {
  return state.update(change(state)).state;
}

describe("toggling markup around the selection or the word at the caret", () => {
  it.each([
    { mark: "**", before: "a <bold> word", after: "a **<bold>** word" },
    { mark: "**", before: "a **<bold>** word", after: "a <bold> word" },
    { mark: "**", before: "a <**bold**> word", after: "a <bold> word" },
    { mark: "**", before: "a bo|ld word", after: "a **<bold>** word" },
    { mark: "**", before: "a **bo|ld** word", after: "a <bold> word" },
    { mark: "**", before: "日本語の|文章", after: "**<日本語の文章>**" },
    { mark: "**", before: "a | b", after: "a **|** b" },
    { mark: "~~", before: "<gone>", after: "~~<gone>~~" },
    { mark: "~~", before: "~~go|ne~~", after: "<gone>" },
    { mark: "`", before: "call <f()> now", after: "call `<f()>` now" },
    { mark: "`", before: "call `<f()>` now", after: "call <f()> now" },
  ])("$mark: $before → $after", ({ mark, before, after }) => {
    expect(shown(apply(stateOf(before), (s) => toggleWrapChange(s, mark)))).toBe(after);
  });

  it.each([
    { before: "see <the docs> here", after: "see [the docs](|) here" },
    { before: "see do|cs here", after: "see [docs](|) here" },
    { before: "a | b", after: "a [](|) b" },
    { before: "see [the do|cs](http://x) here", after: "see <the docs> here" },
  ])("link: $before → $after", ({ before, after }) => {
    expect(shown(apply(stateOf(before), toggleLinkChange))).toBe(after);
  });

  it("is one undo step even right after typing and after another toggle", () => {
    let state = stateOf("wor|d");
    state = state.update({ changes: { from: 4, insert: "s" }, userEvent: "input.type" }).state;
    state = apply(state, (s) => toggleWrapChange(s, "**"));
    state = apply(state, (s) => toggleWrapChange(s, "~~"));
    expect(state.doc.toString()).toBe("**~~words~~**");
    const steps: string[] = [];
    for (;;) {
      let next: EditorState | null = null;
      undo({ state, dispatch: (tr) => (next = tr.state) });
      if (!next) break;
      state = next;
      steps.push(state.doc.toString());
    }
    expect(steps).toEqual(["**words**", "words", "word"]);
  });
});
