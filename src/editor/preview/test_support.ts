// Shared by the layer tests: states and real views over a document in the
// editor's own Markdown configuration, and a readable listing of decoration sets.
import { ensureSyntaxTree } from "@codemirror/language";
import { EditorState, type Extension } from "@codemirror/state";
import { type DecorationSet, EditorView } from "@codemirror/view";
import { installRangeGeometry } from "../jsdom_range_shim";
import { markdownSupport } from "../markdown_support";
import type { DrawnDocument } from "./live_layer";
import { markVisibility } from "./mark_visibility";
import { TableWidget } from "./tables/table_widget";

/**
 * A state over `doc` with the Markdown language, a selection and further
 * extensions, its syntax tree complete. (A state's first parse stops after a
 * time budget, which a busy test machine can exhaust on a short text.)
 */
export function stateOf(doc: string, anchor: number, head = anchor, extensions: Extension[] = []): EditorState {
  const state = EditorState.create({ doc, selection: { anchor, head }, extensions: [markdownSupport(), ...extensions] });
  ensureSyntaxTree(state, doc.length, 10_000);
  // The parse went on in the language's own record; a transaction hands the
  // finished tree to the next state.
  return state.update({}).state;
}

/** A plain state as a layer's build sees a view: the whole text drawn. */
export function drawnWhole(state: EditorState): DrawnDocument {
  const whole = { from: 0, to: state.doc.length };
  return { state, visibleRanges: [whole], viewport: whole };
}

/**
 * What a layer's build draws over `doc` with the caret at `caret`, listed as
 * `describeSet` does; a plain state, no view and no DOM.
 */
export function buildListing(
  build: (drawn: DrawnDocument) => DecorationSet,
  doc: string,
  caret: number,
  marksShown = false,
): string[] {
  return describeSet(build(drawnWhole(stateOf(doc, caret, caret, [markVisibility.of(marksShown)]))));
}

/** A view in the test document, with marks shown or hidden and the given layers. */
export function viewOf(
  doc: string,
  anchor: number,
  options: { marksShown?: boolean; head?: number; layers: Extension[] },
): EditorView {
  installRangeGeometry();
  const state = stateOf(doc, anchor, options.head ?? anchor, [
    markVisibility.of(options.marksShown ?? false),
    ...options.layers,
  ]);
  return new EditorView({ state, parent: document.body });
}

function describeValue(value: { spec: Record<string, unknown> }): string {
  const spec = value.spec;
  const widget = spec.widget;
  if (widget instanceof TableWidget) {
    // A drawn table's decoration says itself whether it stands as a block.
    const block = (value as { block?: boolean }).block ? " block" : "";
    return `table+${widget.startInLine} ${JSON.stringify(widget.parsed)}${block}`;
  }
  if (widget) return `${widget.constructor.name} ${JSON.stringify(widget)}`;
  const attributes = spec.attributes as { class?: string } | undefined;
  const cls = (spec.class as string | undefined) ?? attributes?.class;
  if (cls) return cls;
  return "hidden";
}

/** "from-to what" for every range of the set, ordered by position and then by text. */
export function describeSet(set: DecorationSet): string[] {
  const found: { from: number; to: number; text: string }[] = [];
  set.between(0, Number.MAX_SAFE_INTEGER, (from, to, value) => {
    found.push({ from, to, text: `${from}-${to} ${describeValue(value)}` });
  });
  found.sort((a, b) => a.from - b.from || a.to - b.to || (a.text < b.text ? -1 : a.text > b.text ? 1 : 0));
  return found.map((range) => range.text);
}

/** Every decoration the view shows, from all sources, listed as `describeSet` does. */
export function describeView(view: EditorView): string[] {
  return view.state
    .facet(EditorView.decorations)
    .flatMap((source) => describeSet(typeof source === "function" ? source(view) : source));
}

/** The listing lines covering `text` in the document, e.g. all decorations on "**". */
export function on(view: EditorView, from: number, to: number): string[] {
  return describeView(view)
    .filter((line) => {
      const [range] = line.split(" ");
      const [a, b] = range.split("-").map(Number);
      return a === from && b === to;
    })
    .map((line) => line.slice(line.indexOf(" ") + 1));
}
