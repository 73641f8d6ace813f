// @vitest-environment jsdom
// The editor finds what to draw again, and which heights to estimate again,
// by comparing the decorations before and after a change, skipping the
// chunks both sides share. Our patch of the editor library (patches/) lets
// chunks holding replaced ranges be skipped too, so a document with many
// tables no longer walks every table on every key. A skipped chunk must
// never leave stale content: after any run of edits the view draws what a
// view built afresh from the same state draws.
import { EditorState, StateEffect, StateField } from "@codemirror/state";
import { Decoration, type DecorationSet, EditorView } from "@codemirror/view";
import { afterEach, describe, expect, it } from "vitest";
import { seededRandom } from "./seeded_random";

const MARKS = [Decoration.mark({ class: "a" }), Decoration.mark({ class: "b" })];
const HIDDEN = Decoration.replace({});

// Redoes the decorations of [from, to) with ranges of its own.
const redo = StateEffect.define<{ from: number; to: number; seed: number }>();

function rangesIn(from: number, to: number, seed: number) {
  const next = seededRandom(seed);
  const ranges = [];
  for (let pos = from; pos < to - 3; pos += 2 + Math.floor(next() * 6)) {
    const end = Math.min(to, pos + 1 + Math.floor(next() * 3));
    ranges.push((next() < 0.5 ? HIDDEN : MARKS[Math.floor(next() * 2)]).range(pos, end));
  }
  return ranges;
}

const decorations = StateField.define<DecorationSet>({
  create: (state) => Decoration.set(rangesIn(0, state.doc.length, 7)),
  update(value, tr) {
    let set = value.map(tr.changes);
    for (const effect of tr.effects) {
      if (!effect.is(redo)) continue;
      const { from, to, seed } = effect.value;
      set = set.update({ filterFrom: from, filterTo: to, filter: (f, t) => f < from || t > to, add: rangesIn(from, to, seed), sort: true });
    }
    return set;
  },
  provide: (field) => EditorView.decorations.from(field),
});

const views: EditorView[] = [];
afterEach(() => views.splice(0).forEach((v) => v.destroy()));

function viewOf(state: EditorState): EditorView {
  const view = new EditorView({ state, parent: document.body.appendChild(document.createElement("div")) });
  views.push(view);
  return view;
}

// What a reader sees: each line's characters with the classes they are
// drawn in. (The markup itself may differ: an updated view reuses and
// splits elements where a fresh one would not.)
function drawn(view: EditorView): string[] {
  return [...view.contentDOM.querySelectorAll(".cm-line")].map((line) => {
    const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    const runs: [string, string][] = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const classes = [];
      for (let el = node.parentElement; el && el !== line; el = el.parentElement) classes.push(el.className);
      const style = classes.sort().join("+");
      const last = runs[runs.length - 1];
      if (last && last[0] === style) last[1] += node.textContent;
      else runs.push([style, node.textContent ?? ""]);
    }
    return runs.map(([style, text]) => `${style}:${text}`).join("|");
  });
}

describe("drawing after decorations change", () => {
  it.each([1, 2])("matches a fresh view after edits and redone decorations (seed %i)", { timeout: 60_000 }, (seed) => {
    const next = seededRandom(seed);
    // Few lines, all of them drawn, long enough for the ranges to fill many chunks.
    const lines = Array.from({ length: 25 }, (_, i) => `line ${i} ${"word ".repeat(40)}`);
    const view = viewOf(EditorState.create({ doc: lines.join("\n"), extensions: [decorations] }));
    for (let step = 0; step < 20; step++) {
      const length = view.state.doc.length;
      const from = Math.floor(next() * length);
      const at = Math.floor(next() * (length - 40));
      view.dispatch({
        changes: next() < 0.7 ? { from, to: Math.min(length, from + Math.floor(next() * 4)), insert: "xy".slice(0, Math.floor(next() * 3)) } : [],
        effects: next() < 0.6 ? redo.of({ from: at, to: at + 30, seed: step + seed * 100 }) : [],
      });
      expect(drawn(view), `step ${step}`).toEqual(drawn(viewOf(view.state)));
    }
  });
});
