// A syntax tree for the lines on the screen while the editor's parser has
// not got there yet. The parser reads a text from its start, so after a jump
// into the middle of a long one the lines there would stay unstyled for
// seconds. The same Markdown parser run over a short window of text, from a
// line where a top-level block starts with nothing open before it, reads
// those lines as the whole parse will; the live-preview layers draw from it
// until the parser's own tree reaches them.
import { syntaxTree } from "@codemirror/language";
import { type EditorState, StateEffect, StateField, type Text, type Transaction } from "@codemirror/state";
import { NodeType, Tree } from "@lezer/common";
import { editorMarkdownLanguage } from "./markdown_support";
import { topLevelBlockStart } from "./outline/heading_index";

export interface ProvisionalTree {
  // A line start with nothing open before it, and a line end.
  readonly from: number;
  readonly to: number;
  // The end of the drawn lines it was made for: the parser's tree covering
  // them takes over.
  readonly drawnTo: number;
  // The window's parse, at the document's positions.
  readonly tree: Tree;
}

// How far before the drawn lines the window may start: a fence, list, quote
// or HTML block open longer than this leaves the lines to the editor's parser.
export const REACH = 20_000;
// Text parsed past the drawn lines: a block going on past the window's end
// is cut there, and its cut end stays out of sight.
const AHEAD = 2_000;
// A window grown past this by edits inside it is dropped, not parsed again.
const MAX_WINDOW = 4 * REACH;

/** The Markdown parse of the lines from..to, placed at their positions in the document. */
function parseWindow(doc: Text, from: number, to: number, drawnTo: number): ProvisionalTree {
  const parsed = editorMarkdownLanguage.parser.parse(doc.sliceString(from, to));
  // An anonymous node around it: walks and parents never see it.
  return { from, to, drawnTo, tree: new Tree(NodeType.none, [parsed], [from], to) };
}

/** The window for the lines from..to, or null when no top-level block starts near enough before them. */
export function windowFor(state: EditorState, drawn: { from: number; to: number }): ProvisionalTree | null {
  const from = topLevelBlockStart(state, drawn.from, REACH);
  if (from === null) return null;
  const to = state.doc.lineAt(Math.min(state.doc.length, drawn.to + AHEAD)).to;
  return parseWindow(state.doc, from, to, drawn.to);
}

export const setProvisionalTree = StateEffect.define<ProvisionalTree | null>();

/** The window after an edit: kept when the edit lies beyond it, parsed again when the edit is in or before it. */
function mapWindow(window: ProvisionalTree, tr: Transaction): ProvisionalTree | null {
  let touched = false;
  tr.changes.iterChangedRanges((fromA) => {
    touched ||= fromA <= window.to;
  });
  if (!touched) return window;
  const doc = tr.newDoc;
  const from = doc.lineAt(tr.changes.mapPos(window.from, -1)).from;
  const to = doc.lineAt(tr.changes.mapPos(window.to, 1)).to;
  return to - from > MAX_WINDOW ? null : parseWindow(doc, from, to, tr.changes.mapPos(window.drawnTo, 1));
}

export const provisionalTree = StateField.define<ProvisionalTree | null>({
  create: () => null,
  update(window, tr) {
    for (const effect of tr.effects) if (effect.is(setProvisionalTree)) return effect.value;
    if (window === null) return null;
    // The parser has passed the lines the window was made for: its own tree holds from here on.
    if (syntaxTree(tr.startState).length >= window.drawnTo) return null;
    return tr.docChanged ? mapWindow(window, tr) : window;
  },
});

/** Whether the provisional tree differs between two states. */
export function provisionalTreeChanged(before: EditorState, after: EditorState): boolean {
  return before.field(provisionalTree, false) !== after.field(provisionalTree, false);
}

/**
 * Whether the lines from..to are drawn from the parser's own tree, or the
 * state needs a window for them first.
 */
export function needsWindow(state: EditorState, range: { from: number; to: number }): boolean {
  if (syntaxTree(state).length >= range.to) return false;
  const window = state.field(provisionalTree, false);
  return !window || window.from > range.from || window.to < range.to;
}

/**
 * The tree to draw the lines from..to from: the parser's, unless it stops
 * short of them and the provisional window holds them.
 */
export function treeToDraw(state: EditorState, range: { from: number; to: number }): Tree {
  const main = syntaxTree(state);
  if (main.length >= range.to) return main;
  const window = state.field(provisionalTree, false);
  return window && window.from <= range.from && window.to >= range.to ? window.tree : main;
}
