// @vitest-environment jsdom
// The editor keeps the height of every line and block widget in a tree and
// brings it up to date after each change by walking only the parts a change
// or a measurement touched (the walk that stops early is our patch of the
// editor library, in patches/). Nothing may be left out of date by it.
import { EditorState, type Extension, StateField } from "@codemirror/state";
import { Decoration, type DecorationSet, EditorView, WidgetType } from "@codemirror/view";
import { afterEach, describe, expect, it } from "vitest";
import { seededRandom } from "./seeded_random";

class Box extends WidgetType {
  constructor(readonly height: number) {
    super();
  }
  eq(other: Box): boolean {
    return other.height === this.height;
  }
  get estimatedHeight(): number {
    return this.height;
  }
  toDOM(): HTMLElement {
    return document.createElement("div");
  }
}

// A block widget before every line starting with "!", as tall as the line is long.
function boxes(state: EditorState): DecorationSet {
  const ranges = [];
  for (let n = 1; n <= state.doc.lines; n++) {
    const line = state.doc.line(n);
    if (line.text.startsWith("!")) ranges.push(Decoration.widget({ widget: new Box(line.length * 7), block: true, side: -1 }).range(line.from));
  }
  return Decoration.set(ranges);
}

const boxField: Extension = StateField.define<DecorationSet>({
  create: boxes,
  update: (value, tr) => (tr.docChanged ? boxes(tr.state) : value),
  provide: (field) => EditorView.decorations.from(field),
});

const views: EditorView[] = [];
afterEach(() => views.splice(0).forEach((v) => v.destroy()));

function viewOf(doc: string): EditorView {
  const parent = document.body.appendChild(document.createElement("div"));
  const view = new EditorView({ state: EditorState.create({ doc, extensions: [boxField, EditorView.lineWrapping] }), parent });
  views.push(view);
  return view;
}

// The height tree's own nodes: a branch has two children and the height
// of both; any node may be left marked as out of date.
interface HeightNode {
  readonly height: number;
  readonly outdated: boolean;
  readonly left?: HeightNode;
  readonly right?: HeightNode;
}

// Every node up to date, and every branch as tall as its two children.
function staleNodes(node: HeightNode): string[] {
  const own = node.outdated ? [`an outdated ${node.constructor.name}`] : [];
  if (!node.left || !node.right) return own;
  if (Math.abs(node.height - node.left.height - node.right.height) > 0.01) own.push("a branch with a stale height");
  return [...own, ...staleNodes(node.left), ...staleNodes(node.right)];
}

function heightTree(view: EditorView): HeightNode {
  return (view as unknown as { viewState: { heightMap: HeightNode } }).viewState.heightMap;
}

function longText(): string {
  const lines = [];
  for (let i = 0; i < 6000; i++) lines.push(i % 13 === 0 ? `!${"x".repeat(i % 40)}` : `line ${i} ${"y".repeat(i % 90)}`);
  return lines.join("\n");
}

describe("the height tree after edits", () => {
  it.each([1, 2, 3])("is wholly up to date after every change (seed %i)", (seed) => {
    const next = seededRandom(seed);
    const view = viewOf(longText());
    for (let step = 0; step < 60; step++) {
      const { length } = view.state.doc;
      const from = Math.floor(next() * length);
      const to = Math.min(length, from + Math.floor(next() * 30));
      const insert = ["", "a", "\n", "!box line\n", "long words ".repeat(20), "\n\n!"][Math.floor(next() * 6)];
      view.dispatch({ changes: { from, to, insert } });
      // Now and then the lines on screen are measured, as a frame would.
      if (step % 10 === 0) (view as unknown as { measure(): void }).measure();
      expect(staleNodes(heightTree(view)), `step ${step}`).toEqual([]);
    }
  });
});
