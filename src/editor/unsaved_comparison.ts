// Whether the editor's text differs from a given body (the text as loaded or
// last saved), decided at the cost of the edits rather than of the document:
// typing must neither copy nor compare the whole text.
//
// The state carries every change since its base text (the text it was built
// from) composed into one change set. Equal lengths and a base equal to the
// body mean only the stretch from the first to the last changed position can
// differ: before it the text is the base's, after it too (the lengths match,
// so the tail sits at the same offsets). Only that stretch is compared.
import { ChangeSet, StateField, type EditorState, type Text } from "@codemirror/state";

interface ChangesSinceBase {
  base: Text;
  changes: ChangeSet;
}

const changesSinceBase = StateField.define<ChangesSinceBase>({
  create: (state) => ({ base: state.doc, changes: ChangeSet.empty(state.doc.length) }),
  update: (value, tr) => (tr.docChanged ? { base: value.base, changes: value.changes.compose(tr.changes) } : value),
});

export const unsavedComparison = changesSinceBase;

// The string each base text was built from, so that "base equals body" is a
// reference check for a state made from the loaded body itself.
const sourceOfBase = new WeakMap<Text, string>();

export function rememberSource(state: EditorState, text: string): void {
  sourceOfBase.set(state.doc, text);
}

// One comparison of a base with a body that is not its own source (a state
// restored from a working copy, a body read again from disk), kept for the
// keystrokes that follow.
let lastCheck: { base: Text; body: string; equal: boolean } | null = null;

function baseEquals(base: Text, body: string): boolean {
  if (sourceOfBase.get(base) === body) return true;
  if (base.length !== body.length) return false;
  if (lastCheck?.base === base && lastCheck.body === body) return lastCheck.equal;
  lastCheck = { base, body, equal: base.toString() === body };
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

export function differsFrom(state: EditorState, body: string): boolean {
  const doc = state.doc;
  if (doc.length !== body.length) return true;
  const { base, changes } = state.field(changesSinceBase);
  if (!baseEquals(base, body)) return doc.toString() !== body;
  const stretch = changedStretch(changes);
  if (stretch === null) return false;
  return doc.sliceString(stretch.from, stretch.to) !== body.slice(stretch.from, stretch.to);
}
