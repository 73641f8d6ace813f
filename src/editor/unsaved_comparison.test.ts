import { history, redo, undo } from "@codemirror/commands";
import { EditorState, Text, type Transaction } from "@codemirror/state";
import { describe, expect, it, vi } from "vitest";
import { textOf } from "./document_text";
import { baseAfterwards, baseAtSave, differsFrom, savedPoint, unsavedComparison } from "./unsaved_comparison";

// A small seeded generator, so a failing sequence can be replayed by its seed.
function randomSource(seed: number): (n: number) => number {
  let s = seed >>> 0;
  return (n) => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s % n;
  };
}

const ALPHABET = ["a", "b", "\n", "あ", "# ", "x"];

function stateOf(text: Text): EditorState {
  return EditorState.create({ doc: text, extensions: [history({ newGroupDelay: 0 }), unsavedComparison] });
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

function checkSequence(seed: number, loaded: Text, start: Text): void {
  const pick = randomSource(seed);
  let state = stateOf(start);
  for (let i = 0; i < 60; i++) {
    const name = stepNames[pick(stepNames.length)];
    state = steps[name](state, pick);
    expect(differsFrom(state, loaded), `seed ${seed}, step ${i} (${name})`).toBe(state.doc.toString() !== loaded.toString());
  }
}

// A document with the body it is compared with, as the application keeps
// them: saves and reloads give it a new body.
interface Compared {
  state: EditorState;
  loaded: Text;
}

// Steps that change the body. A save writes the text as it is when the save
// begins; the user may type on before the write is done.
const bodySteps: Record<string, (c: Compared, pick: (n: number) => number) => Compared> = {
  save: (c, pick) => {
    const point = savedPoint(c.state);
    let state = c.state;
    for (let i = pick(3); i > 0; i--) state = steps[stepNames[pick(stepNames.length)]](state, pick);
    const effect = baseAtSave(state, point);
    return { state: effect ? state.update({ effects: effect }).state : state, loaded: point.doc };
  },
  reload: (c, pick) => {
    const body = pick(2) ? textOf(randomText(pick, pick(8))) : c.loaded;
    const state = c.state.update({ changes: { from: 0, to: c.state.doc.length, insert: body }, effects: baseAfterwards() }).state;
    return { state, loaded: body };
  },
};

function checkSequenceWithSaves(seed: number): void {
  const pick = randomSource(seed);
  const start = textOf("ab\nあ# x\nba");
  let c: Compared = { state: stateOf(start), loaded: start };
  for (let i = 0; i < 60; i++) {
    const names = [...stepNames, ...Object.keys(bodySteps)];
    const name = names[pick(names.length)];
    c = name in bodySteps ? bodySteps[name](c, pick) : { ...c, state: steps[name](c.state, pick) };
    expect(differsFrom(c.state, c.loaded), `seed ${seed}, step ${i} (${name})`).toBe(!c.state.doc.eq(c.loaded));
  }
}

describe("differsFrom", () => {
  it("agrees with a whole-text comparison over random edit sequences from the loaded text", () => {
    const loaded = textOf("ab\nあ# x\nba");
    for (let seed = 1; seed <= 300; seed++) checkSequence(seed, loaded, loaded);
  });

  it("agrees when the state was built from a working copy that is not the loaded text", () => {
    for (let seed = 1; seed <= 100; seed++) checkSequence(seed, textOf("ab\nab"), textOf("ab\nax"));
  });

  it("agrees when the loaded text is an equal text the state was not built from", () => {
    for (let seed = 1; seed <= 100; seed++) checkSequence(seed, textOf("ab\nab"), textOf("ab\nab"));
  });

  it("agrees over random edit sequences with saves (typing on during the write) and reloads", () => {
    for (let seed = 1; seed <= 300; seed++) checkSequenceWithSaves(seed);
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
    const loaded = textOf("abcd");
    expect(differsFrom(edit(stateOf(loaded)), loaded)).toBe(differs);
  });
});

describe("a new base after a save or a reload", () => {
  // Typing then deleting back after the body changed: the comparison looks
  // at the typed stretch, never at the whole text.
  function typeThenDeleteBack(state: EditorState): EditorState {
    const typed = state.update({ changes: { from: 1, insert: "zz" } }).state;
    return typed.update({ changes: { from: 1, to: 3 } }).state;
  }

  function wholeTextsMadeWhile(run: () => void): number {
    const spy = vi.spyOn(Text.prototype, "toString");
    try {
      run();
      return spy.mock.calls.length;
    } finally {
      spy.mockRestore();
    }
  }

  it.each([
    ["a save", (s: EditorState) => {
      const saved = s.update({ changes: { from: 0, insert: "saved " } }).state;
      return { state: saved.update({ effects: baseAtSave(saved, savedPoint(saved))! }).state, body: saved.doc };
    }],
    ["a save with typing during the write", (s: EditorState) => {
      const saved = s.update({ changes: { from: 0, insert: "saved " } }).state;
      const body = saved.doc;
      const typedOn = saved.update({ changes: { from: body.length, insert: "!" } }).state;
      const rebased = typedOn.update({ effects: baseAtSave(typedOn, savedPoint(saved))! }).state;
      return { state: rebased.update({ changes: { from: body.length, to: body.length + 1 } }).state, body };
    }],
    ["a reload", (s: EditorState) => {
      const body = textOf("reloaded\ntext");
      return { state: s.update({ changes: { from: 0, to: s.doc.length, insert: body }, effects: baseAfterwards() }).state, body };
    }],
  ])("%s: equal again after typing and deleting, without the whole text", (_name, change) => {
    const { state, body } = change(stateOf(textOf("abcd\nefgh")));
    let back = state;
    const wholeTexts = wholeTextsMadeWhile(() => {
      expect(differsFrom(state, body)).toBe(false);
      back = typeThenDeleteBack(state);
      expect(differsFrom(back, body)).toBe(false);
    });
    expect(back.doc.toString()).toBe(body.toString());
    expect(wholeTexts).toBe(0);
  });

  it("a save taken from another document's state sets no base", () => {
    const other = stateOf(textOf("other"));
    const point = savedPoint(stateOf(textOf("mine")));
    expect(baseAtSave(other, point)).toBeNull();
  });
});
