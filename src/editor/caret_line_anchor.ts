// Keeps the caret's line where it is on the screen while the markup around
// it is shown or hidden. Moving the caret reveals the source of what it
// lands on (heading marks, emphasis, a link's address, a whole table) and
// hides the source it leaves; styles arriving from the parser after a jump
// change line heights too. Lines above the caret that grow or shrink would
// push the caret's line up or down; this plugin notes where that line was
// drawn before the change and scrolls by the difference once the editor has
// laid the change out.
import { syntaxTree } from "@codemirror/language";
import type { StateEffect, StateEffectType } from "@codemirror/state";
import { EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import { markVisibility } from "./preview/mark_visibility";
import { provisionalTreeChanged } from "./provisional_tree";

/** What an update did, as far as anchoring cares. */
export interface UpdateKind {
  docChanged: boolean;
  selectionSet: boolean;
  treeChanged: boolean;
  visibilityChanged: boolean;
  // A transaction asked to scroll somewhere on purpose (an outline jump).
  scrollRequested: boolean;
}

/**
 * Whether the caret's line should stay put through this update. Typing
 * moves text on purpose and scrolls the caret into view itself; a jump asks
 * for a place of its own. Everything else that can redraw markup (the caret
 * moving, new styles, the marks setting) keeps the line where it was.
 */
export function anchorsCaretLine(kind: UpdateKind): boolean {
  if (kind.docChanged || kind.scrollRequested) return false;
  return kind.selectionSet || kind.treeChanged || kind.visibilityChanged;
}

// Below this the line has not visibly moved (sub-pixel layout rounding).
const SETTLED_PX = 0.5;

/** How far to scroll so that a line drawn at `after` comes back to `before` (0: leave it). */
export function anchorShift(before: number, after: number): number {
  const shift = after - before;
  return Math.abs(shift) < SETTLED_PX ? 0 : shift;
}

// The type of the editor's scroll request effect, which the editor does not
// export: taken from an effect it makes.
const scrollEffectType = (EditorView.scrollIntoView(0) as unknown as { type: StateEffectType<unknown> }).type;

function requestsScroll(effects: readonly StateEffect<unknown>[]): boolean {
  return effects.some((effect) => effect.is(scrollEffectType));
}

function kindOf(update: ViewUpdate): UpdateKind {
  return {
    docChanged: update.docChanged,
    selectionSet: update.selectionSet,
    // The parser's tree, or the provisional one drawn while it is behind.
    treeChanged: syntaxTree(update.startState) !== syntaxTree(update.state) || provisionalTreeChanged(update.startState, update.state),
    visibilityChanged: update.startState.facet(markVisibility) !== update.state.facet(markVisibility),
    scrollRequested: update.transactions.some((tr) => requestsScroll(tr.effects)),
  };
}

/**
 * The top of the drawn line starting at `lineFrom`, from the scroller's top
 * edge, or null when that line is not drawn. Reads the DOM as it stands, so
 * during an update it sees the lines as last drawn.
 */
function drawnLineTop(view: EditorView, lineFrom: number): number | null {
  const { node } = view.domAtPos(lineFrom);
  const line = (node.nodeType === Node.ELEMENT_NODE ? (node as Element) : node.parentElement)?.closest(".cm-line");
  if (!line || !view.contentDOM.contains(line) || view.posAtDOM(line, 0) !== lineFrom) return null;
  return line.getBoundingClientRect().top - view.scrollDOM.getBoundingClientRect().top;
}

/** Whether a line drawn at `top` (from the scroller's top edge) starts on the screen. */
function onScreen(view: EditorView, top: number): boolean {
  return top >= 0 && top < view.scrollDOM.clientHeight;
}

/** The line's top after a layout: as drawn, or as the editor places it when pushed out of the drawn part. */
function laidOutLineTop(view: EditorView, lineFrom: number): number {
  const drawn = drawnLineTop(view, lineFrom);
  if (drawn !== null) return drawn;
  return view.lineBlockAt(lineFrom).top + view.documentTop - view.scrollDOM.getBoundingClientRect().top;
}

export const caretLineAnchor = ViewPlugin.fromClass(
  class {
    private pending: { lineFrom: number; before: number } | null = null;
    private frame = 0;
    // A scroll was asked for and the editor carries it out in its next
    // measure: a line noted on the screen now would be put back where it was
    // drawn before the scroll, undoing it.
    private scrollAsked = false;

    constructor(private readonly view: EditorView) {}

    update(update: ViewUpdate): void {
      const kind = kindOf(update);
      if (!anchorsCaretLine(kind)) {
        if (kind.scrollRequested) {
          this.scrollAsked = true;
          this.settleNextFrame();
        }
        if (kind.scrollRequested || update.docChanged) this.pending = null;
        return;
      }
      if (this.scrollAsked) return;
      // The caret's new line, or, when that one was not drawn as a line (a
      // table shown as a picture of itself), the line the caret came from.
      const { doc } = update.state;
      const candidates = [update.state.selection.main.head, update.startState.selection.main.head].map((pos) => doc.lineAt(pos).from);
      // A change soon after another keeps the first place: the line has not been laid out since.
      if (this.pending && candidates.includes(this.pending.lineFrom)) return;
      for (const lineFrom of candidates) {
        const before = drawnLineTop(this.view, lineFrom);
        // A line off the screen is not kept there: the editor scrolls to it if asked.
        if (before !== null && onScreen(this.view, before)) {
          this.pending = { lineFrom, before };
          break;
        }
      }
      if (this.pending) this.settleNextFrame();
    }

    private settleNextFrame(): void {
      if (this.frame === 0) this.frame = requestAnimationFrame(() => this.settle());
    }

    private settle(): void {
      this.frame = 0;
      this.scrollAsked = false;
      const pending = this.pending;
      this.pending = null;
      if (!pending || !this.view.dom.isConnected) return;
      // Asking for coordinates first finishes the editor's own pending layout.
      this.view.coordsAtPos(pending.lineFrom);
      const after = laidOutLineTop(this.view, pending.lineFrom);
      const shift = anchorShift(pending.before, after);
      if (shift !== 0) this.view.scrollDOM.scrollTop += shift;
    }

    destroy(): void {
      if (this.frame !== 0) cancelAnimationFrame(this.frame);
    }
  },
);
