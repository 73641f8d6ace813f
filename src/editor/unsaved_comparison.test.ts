import { history, redo, undo } from "@codemirror/commands";
import { EditorState, type Transaction } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { differsFrom, rememberSource, unsavedComparison } from "./unsaved_comparison";

// A small seeded generator, so a failing sequence can be replayed by its seed.
function randomSource(seed: number): (n: number) => number {
  let s = seed >>> 0;
  return (n) => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s % n;
  };
}

const ALPHABET = ["a", "b", "\n", "あ", "# ", "x"];

function stateOf(text: string): EditorState {
  const state = EditorState.create({ doc: text, extensions: [history({ newGroupDelay: 0 }), unsavedComparison] });
  rememberSource(state, text);
  return state;
}

type Step = (state: EditorState, pick: (n: number) => number) => EditorState;

function command(state: EditorState, run: typeof undo): EditorState {
  let next = state;
  run({ state, dispatch: (tr: Transaction) => (next = tr.state) });
  return next;
}

function randomText(pick: (n: number) => number, length: number): string {
  return Array.from({ length }, () => ALPHABET[pick(ALPHABET.length)]).join("");
}

const steps: Record<string, Step> = {
  insert: (s, pick) => s.update({ changes: { from: pick(s.doc.length + 1), insert: randomText(pick, 1 + pick(3)) } }).state,
  delete: (s, pick) => {
    const from = pick(s.doc.length + 1);
    return s.update({ changes: { from, to: Math.min(s.doc.length, from + pick(4)) } }).state;
  },
  // Replacing keeps the length: the comparison must look at the text then.
  replace: (s, pick) => {
    const from = pick(s.doc.length + 1);
    const to = Math.min(s.doc.length, from + 1 + pick(2));
    return s.update({ changes: { from, to, insert: randomText(pick, to - from) } }).state;
  },
  undo: (s) => command(s, undo),
  redo: (s) => command(s, redo),
  // Type somewhere, then delete it again: back to the text before.
  typeThenDeleteBack: (s, pick) => {
    const from = pick(s.doc.length + 1);
    const insert = randomText(pick, 1 + pick(3));
    const typed = s.update({ changes: { from, insert } }).state;
    return typed.update({ changes: { from, to: from + insert.length } }).state;
  },
};
const stepNames = Object.keys(steps);

function checkSequence(seed: number, loaded: string, start: string): void {
  const pick = randomSource(seed);
  let state = stateOf(start);
  for (let i = 0; i < 60; i++) {
    const name = stepNames[pick(stepNames.length)];
    state = steps[name](state, pick);
    expect(differsFrom(state, loaded), `seed ${seed}, step ${i} (${name})`).toBe(state.doc.toString() !== loaded);
  }
}

describe("differsFrom", () => {
  it("agrees with a whole-text comparison over random edit sequences from the loaded text", () => {
    for (let seed = 1; seed <= 300; seed++) checkSequence(seed, "ab\nあ# x\nba", "ab\nあ# x\nba");
  });

  it("agrees when the state was built from a working copy that is not the loaded text", () => {
    for (let seed = 1; seed <= 100; seed++) checkSequence(seed, "ab\nab", "ab\nax");
  });

  it("agrees when the loaded text is an equal string the state was not built from", () => {
    const loaded = ["ab", "\nab"].join("");
    for (let seed = 1; seed <= 100; seed++) checkSequence(seed, loaded, "ab\nab");
  });

  it.each([
    ["nothing typed", (s: EditorState) => s, false],
    ["a letter typed", (s: EditorState) => s.update({ changes: { from: 2, insert: "z" } }).state, true],
    ["a letter swapped for another", (s: EditorState) => s.update({ changes: { from: 0, to: 1, insert: "z" } }).state, true],
    ["a letter swapped for itself", (s: EditorState) => s.update({ changes: { from: 0, to: 1, insert: "a" } }).state, false],
    [
      "one end changed and changed back, the other end changed",
      (s: EditorState) => s.update({ changes: [{ from: 0, to: 1, insert: "a" }, { from: 3, to: 4, insert: "z" }] }).state,
      true,
    ],
  ])("%s", (_name, edit, differs) => {
    expect(differsFrom(edit(stateOf("abcd")), "abcd")).toBe(differs);
  });
});
