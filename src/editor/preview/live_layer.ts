import type { EditorState, Range } from "@codemirror/state";
import { syntaxTree } from "@codemirror/language";
import {
  Decoration,
  type DecorationSet,
  EditorView,
  ViewPlugin,
  type ViewUpdate,
} from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import { searchMatchOverlaps, searchRevealChanged } from "../find/match_reveal";
import { provisionalTreeChanged, treeToDraw } from "../provisional_tree";
import { markVisibility } from "./mark_visibility";

// The small toolbox every live-preview layer is built from: the three ways
// of drawing markup, the touch test, the collector, the visible-node walk
// and the layer factory. Layers stay a screenful each on top of it.

/** Markup drawn in the muted colour. */
export const markDim = Decoration.mark({ class: "cm-velora-mark" });

/** Markup the selection touches, drawn in the normal text colour. */
export const markActive = Decoration.mark({
  class: "cm-velora-mark cm-velora-mark-active",
});

/** Markup that is not drawn at all (never on a line the selection touches). */
export const hiddenMark = Decoration.replace({});

/** True when a selection range reaches from..to, a caret at either end included. */
export function selectionTouches(state: EditorState, from: number, to: number): boolean {
  return state.selection.ranges.some((range) => range.from <= to && range.to >= from);
}

/** True when the selection touches the document line holding `pos`. */
export function selectionTouchesLine(state: EditorState, pos: number): boolean {
  const line = state.doc.lineAt(pos);
  return selectionTouches(state, line.from, line.to);
}

// Order demanded by range sets (position, then side), with the far ends as
// tie-breakers so that repeated ranges end up next to each other.
function compareRanges(a: Range<Decoration>, b: Range<Decoration>): number {
  return (
    a.from - b.from ||
    a.value.startSide - b.value.startSide ||
    a.to - b.to ||
    a.value.endSide - b.value.endSide
  );
}

function sameRange(a: Range<Decoration>, b: Range<Decoration>): boolean {
  return a.from === b.from && a.to === b.to && (a.value === b.value || a.value.eq(b.value));
}

/**
 * Decorated ranges gathered in any order. A node that reaches into two
 * visible ranges is met twice, so a repeated range is kept once: a doubled
 * mark would nest its span and compound relative sizes.
 */
export class DecorationCollector {
  private readonly ranges: Range<Decoration>[] = [];

  add(from: number, to: number, decoration: Decoration): void {
    this.ranges.push(decoration.range(from, to));
  }

  addLine(lineStart: number, decoration: Decoration): void {
    this.ranges.push(decoration.range(lineStart));
  }

  /** The ranges in set order, repeats dropped. */
  sorted(): Range<Decoration>[] {
    const sorted = this.ranges.slice().sort(compareRanges);
    const out: Range<Decoration>[] = [];
    let runStart = 0;
    for (const range of sorted) {
      const prev = out[out.length - 1];
      if (!prev || compareRanges(prev, range) !== 0) runStart = out.length;
      let repeated = false;
      for (let i = runStart; i < out.length && !repeated; i++) repeated = sameRange(out[i], range);
      if (!repeated) out.push(range);
    }
    return out;
  }

  finish(): DecorationSet {
    return Decoration.set(this.sorted());
  }
}

/**
 * One run of markup characters (`#`, `*`, a backtick, a fence): hidden while
 * the marks are hidden, the selection is off the run's line and no search
 * match of the open find panel overlaps it, otherwise
 * shown, in the normal text colour while the selection touches `owner` (the
 * construct the run belongs to) and muted elsewhere. A hidden run takes the
 * text up to `hideTo` with it: the blanks after a heading's `#`, a fence's
 * info string.
 */
export function addMarkupRun(
  out: DecorationCollector,
  state: EditorState,
  run: { from: number; to: number },
  how: { marksShown: boolean; owner: { from: number; to: number }; hideTo?: number },
): void {
  // A search match overlapping the run shows it too, so the match's
  // highlight has text to draw on.
  const revealed = selectionTouchesLine(state, run.from) || searchMatchOverlaps(state, run.from, how.hideTo ?? run.to);
  if (!how.marksShown && !revealed) {
    const end = how.hideTo ?? run.to;
    if (end > run.from) out.add(run.from, end, hiddenMark);
  } else {
    out.add(run.from, run.to, selectionTouches(state, how.owner.from, how.owner.to) ? markActive : markDim);
  }
}

/**
 * What a layer's build reads of its view: the state and the stretches drawn.
 * A view is one; a test can hand a plain state with the whole text drawn.
 */
export type DrawnDocument = Pick<EditorView, "state" | "visibleRanges" | "viewport">;

/**
 * Calls `visit` for every syntax node overlapping or touching a drawn part of
 * the viewport, parents before children. A node spanning two drawn parts is
 * visited once for each. A part the parser has not reached yet is read from
 * the provisional tree of the lines there, when the state has one.
 */
export function forEachVisibleNode(view: DrawnDocument, visit: (node: SyntaxNodeRef) => void): void {
  for (const range of view.visibleRanges) {
    treeToDraw(view.state, range).iterate({ from: range.from, to: range.to, enter: (node) => visit(node) });
  }
}

/**
 * Line numbers first..last of a block, cut to the lines the view has drawn:
 * a long code block or quote costs only its drawn part on each rebuild.
 */
export function drawnLines(view: DrawnDocument, first: number, last: number): { first: number; last: number } {
  const { doc } = view.state;
  return {
    first: Math.max(first, doc.lineAt(view.viewport.from).number),
    last: Math.min(last, doc.lineAt(view.viewport.to).number),
  };
}

export interface LiveLayer {
  readonly decorations: DecorationSet;
}

/**
 * Whether the parser, working ahead in the background, handed over a tree
 * that draws the viewport differently. Without this, constructs scrolled
 * into view before the parser got there would stay unstyled until the next
 * edit. Only the old tree's last top-level block can have been cut short;
 * everything before it is final, so a tree that grew beyond the viewport
 * changes nothing drawn, and a keystroke's parse going on far below costs
 * no rebuild.
 */
function treeChangedInView(update: ViewUpdate): boolean {
  const before = syntaxTree(update.startState);
  if (before === syntaxTree(update.state)) return false;
  const lastBlock = before.topNode.lastChild;
  return !lastBlock || lastBlock.from <= update.view.viewport.to;
}

function needsRebuild(update: ViewUpdate): boolean {
  return (
    update.docChanged ||
    update.viewportChanged ||
    update.selectionSet ||
    update.startState.facet(markVisibility) !== update.state.facet(markVisibility) ||
    searchRevealChanged(update.startState, update.state) ||
    treeChangedInView(update) ||
    provisionalTreeChanged(update.startState, update.state)
  );
}

/**
 * A view layer that rebuilds its whole set after the updates that can change
 * what it draws and keeps it otherwise. `rebuildAlso` names further updates
 * that concern this layer alone.
 */
export function liveDecorationLayer(
  build: (view: EditorView) => DecorationSet,
  rebuildAlso: (update: ViewUpdate) => boolean = () => false,
): ViewPlugin<LiveLayer> {
  return ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      constructor(view: EditorView) {
        this.decorations = build(view);
      }
      update(update: ViewUpdate): void {
        if (needsRebuild(update) || rebuildAlso(update)) this.decorations = build(update.view);
      }
    },
    { decorations: (layer) => layer.decorations },
  );
}
