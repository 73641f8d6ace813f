// Search matches and hidden markup. A run of markup the preview hides (the
// "**" of a bold word on a line away from the caret) would hide a match
// inside it, so while the find panel is open a run that a match overlaps is
// drawn as it is on the caret's line. The caret's own reveal rule is
// untouched: this only adds runs to show.
import { getSearchQuery, searchPanelOpen } from "@codemirror/search";
import type { EditorState } from "@codemirror/state";

interface Span {
  from: number;
  to: number;
}

// The matches of each line asked about, per state: a rebuild asks for the
// same few lines many times.
const matchesByState = new WeakMap<EditorState, Map<number, Span[]>>();

function lineMatches(state: EditorState, pos: number): Span[] {
  const line = state.doc.lineAt(pos);
  let lines = matchesByState.get(state);
  if (!lines) matchesByState.set(state, (lines = new Map()));
  let found = lines.get(line.from);
  if (!found) {
    found = [];
    const cursor = getSearchQuery(state).getCursor(state, line.from, line.to);
    for (let next = cursor.next(); !next.done; next = cursor.next()) found.push(next.value);
    lines.set(line.from, found);
  }
  return found;
}

/** True when the open find panel's query matches text overlapping from..to. */
export function searchMatchOverlaps(state: EditorState, from: number, to: number): boolean {
  if (!searchPanelOpen(state)) return false;
  const query = getSearchQuery(state);
  if (!query.valid) return false;
  return lineMatches(state, from).some((match) => match.from < to && match.to > from);
}

/** Whether an update changed what searchMatchOverlaps answers. */
export function searchRevealChanged(before: EditorState, after: EditorState): boolean {
  const open = searchPanelOpen(after);
  if (searchPanelOpen(before) !== open) return true;
  return open && !getSearchQuery(before).eq(getSearchQuery(after));
}
