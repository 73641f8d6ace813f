// Whether the editor's text differs from a given body (the text as loaded or
// last written), decided at the cost of the edits rather than of the document:
// typing must neither copy nor compare the whole text.
//
// The state carries every change since its base text (the text it was built
// from) composed into one change set. Equal lengths and a base equal to the
// body mean only the stretch from the first to the last changed position can
// differ: before it the text is the base's, after it too (the lengths match,
// so the tail sits at the same offsets). Only that stretch is compared.
//
// A save or a reload gives the document a new body to compare with; the
// state is then given a new base, the editor's text that body is equal to,
// so that typing after it is compared as cheaply as after loading.
import { ChangeSet, StateEffect, StateField, type EditorState, type Text } from "@codemirror/state";

interface ChangesSinceBase {
  base: Text;
  changes: ChangeSet;
}

// A new base for the comparison: `since.base`, with the changes from it to
// the text before the transaction; without `since`, the text after the
// transaction.
const newBase = StateEffect.define<{ since: ChangesSinceBase | null }>();

function withChanges(value: ChangesSinceBase, changes: ChangeSet): ChangesSinceBase {
  return { base: value.base, changes: value.changes.compose(changes) };
}

const changesSinceBase = StateField.define<ChangesSinceBase>({
  create: (state) => ({ base: state.doc, changes: ChangeSet.empty(state.doc.length) }),
  update(value, tr) {
    let start = value;
    let after: ChangesSinceBase | null = null;
    for (const effect of tr.effects) {
      if (!effect.is(newBase)) continue;
      const { since } = effect.value;
      if (since) start = since;
      else after = { base: tr.state.doc, changes: ChangeSet.empty(tr.state.doc.length) };
    }
    return after ?? (tr.docChanged ? withChanges(start, tr.changes) : start);
  },
});

export const unsavedComparison = changesSinceBase;

/** For a transaction that turns the text into a new body (a reload): the text after it is the new base. */
export function baseAfterwards(): StateEffect<unknown> {
  return newBase.of({ since: null });
}

// The text a save wrote, taken when it began, with what the comparison knew
// then. Typing may go on while the file is written.
export interface SavedPoint {
  readonly doc: Text;
  readonly since: ChangesSinceBase;
}

export function savedPoint(state: EditorState): SavedPoint {
  return { doc: state.doc, since: state.field(changesSinceBase) };
}

/**
 * Makes the saved text the base of `state`; null when the state does not descend from the saved one (another
 * document is shown now). The changes typed since the save began are the
 * changes from the saved text back to the old base, then on to now.
 */
export function baseAtSave(state: EditorState, saved: SavedPoint): StateEffect<unknown> | null {
  const now = state.field(changesSinceBase, false);
  if (!now || now.base !== saved.since.base) return null;
  const changes = saved.since.changes.invert(saved.since.base).compose(now.changes);
  return newBase.of({ since: { base: saved.doc, changes } });
}

// One comparison of a base with a body that is not the same text object (a
// state restored from a working copy, a body read again from disk), kept for
// the keystrokes that follow.
let lastCheck: { base: Text; body: Text; equal: boolean } | null = null;

function baseEquals(base: Text, body: Text): boolean {
  if (base === body) return true;
  if (base.length !== body.length) return false;
  if (lastCheck?.base === base && lastCheck.body === body) return lastCheck.equal;
  lastCheck = { base, body, equal: base.eq(body) };
  return lastCheck.equal;
}

// Changed stretch in the current text: [from, to), or null when nothing changed.
function changedStretch(changes: ChangeSet): { from: number; to: number } | null {
  let from = -1;
  let to = -1;
  changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
    if (from < 0) from = fromB;
    to = toB;
  });
  return from < 0 ? null : { from, to };
}

export function differsFrom(state: EditorState, body: Text): boolean {
  const doc = state.doc;
  if (doc.length !== body.length) return true;
  const { base, changes } = state.field(changesSinceBase);
  // Texts that share lines are compared past the shared part at no cost.
  if (!baseEquals(base, body)) return !doc.eq(body);
  const stretch = changedStretch(changes);
  if (stretch === null) return false;
  return doc.sliceString(stretch.from, stretch.to) !== body.sliceString(stretch.from, stretch.to);
}
