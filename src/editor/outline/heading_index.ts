// The headings of a whole document, kept per editor state and brought up to
// date by scanning again only what an edit can have changed.
//
// The text is cut into chunks of whole lines; each chunk remembers the scan
// state at its start and the headings inside it, at positions relative to
// its start. An edit is only recorded when it happens (a keystroke costs a
// change-set composition); when the outline is asked for, the scan resumes
// at the start of the chunk holding the edit and goes on until it reaches an
// old chunk boundary in the same state as before: from there on the old
// chunks hold, merely moved.
import { type ChangeSet, type EditorState, StateField, type Text } from "@codemirror/state";
import { type LineHeading, nothingOpen, type ScanState, START_STATE, sameScanState, scanLine } from "./heading_scan";
import { type HeadingList, headingsOf, lastAtOrBelow } from "./heading_list";
import type { OutlineItem } from "./outline_store";

// Lines per chunk: an edit rescans at least this much, and the chunk list of
// a 10 MB text stays a few thousand entries long.
const CHUNK_LINES = 256;

interface ChunkHeading extends LineHeading {
  // Where its line starts, from the chunk's start, and its line within the chunk.
  readonly lineOffset: number;
  readonly lineIndex: number;
}

interface Chunk {
  readonly length: number;
  readonly lines: number;
  readonly start: ScanState;
  readonly headings: readonly ChunkHeading[];
}

class ChunkBuilder {
  lines = 0;
  readonly headings: ChunkHeading[] = [];
  constructor(
    readonly from: number,
    readonly start: ScanState,
  ) {}

  finish(to: number): Chunk {
    return { length: to - this.from, lines: this.lines, start: this.start, headings: this.headings };
  }
}

/** Where the scan of a changed text must stop looking for old chunks to take over. */
interface Resume {
  readonly old: readonly Chunk[];
  // Index of the first old chunk that may be taken over, its start in the new text.
  next: number;
  nextStart: number;
}

function advance(resume: Resume): void {
  resume.nextStart += resume.old[resume.next].length;
  resume.next++;
}

/**
 * Scans from `from` (a line start) in `state` to the end of the text, or
 * until the scan meets an old chunk that starts here in the same state.
 * Answers the new chunks and the index of the old chunk taken over, if any.
 */
function scanOn(doc: Text, from: number, state: ScanState, resume: Resume | null): { chunks: Chunk[]; tookOver: number | null } {
  const chunks: Chunk[] = [];
  let scanState = state;
  let builder = new ChunkBuilder(from, scanState);
  // Lines one after another: an iterator walks the text once, where
  // looking up each line by number would descend the text's tree each time.
  const lines = doc.iterLines(doc.lineAt(from).number);
  for (let lineFrom = from; !lines.next().done; lineFrom += lines.value.length + 1) {
    const atOld = resume !== null && resume.next < resume.old.length && lineFrom === resume.nextStart;
    if (builder.lines > 0 && (atOld || builder.lines >= CHUNK_LINES)) {
      chunks.push(builder.finish(lineFrom));
      builder = new ChunkBuilder(lineFrom, scanState);
    }
    if (atOld) {
      if (sameScanState(resume.old[resume.next].start, scanState)) return { chunks, tookOver: resume.next };
      advance(resume);
    }
    const scanned = scanLine(scanState, lines.value);
    scanState = scanned.state;
    if (scanned.heading) {
      builder.headings.push({ ...scanned.heading, lineOffset: lineFrom - builder.from, lineIndex: builder.lines });
    }
    builder.lines++;
  }
  chunks.push(builder.finish(doc.length));
  return { chunks, tookOver: null };
}

function scanDocument(doc: Text): Chunk[] {
  return scanOn(doc, 0, START_STATE, null).chunks;
}

/** The changed stretch of a change set: from the first change to the last. */
function changedSpan(changes: ChangeSet): { fromA: number; toA: number; toB: number } | null {
  let span: { fromA: number; toA: number; toB: number } | null = null;
  changes.iterChangedRanges((fromA, toA, _fromB, toB) => {
    span = span ? { fromA: span.fromA, toA, toB } : { fromA, toA, toB };
  });
  return span;
}

/** The chunks of `doc`, made from the chunks of the text before `changes`. */
function rescan(old: readonly Chunk[], changes: ChangeSet, doc: Text): Chunk[] {
  const span = changedSpan(changes);
  if (!span) return old.slice();
  // The chunk holding the first change (or the last chunk, for text added at the end).
  let first = 0;
  let firstStart = 0;
  while (first < old.length - 1 && firstStart + old[first].length <= span.fromA) {
    firstStart += old[first].length;
    first++;
  }
  // Old chunks wholly after the last change may be taken over.
  let next = first;
  let oldStart = firstStart;
  while (next < old.length && oldStart <= span.toA) {
    oldStart += old[next].length;
    next++;
  }
  const resume: Resume = { old, next, nextStart: oldStart + changes.newLength - changes.length };
  const { chunks, tookOver } = scanOn(doc, firstStart, old[first].start, resume);
  return [...old.slice(0, first), ...chunks, ...(tookOver === null ? [] : old.slice(tookOver))];
}

// The headings of a list of chunks, read by index. Making it costs a pass
// over the chunks (a few thousand for 10 MB), not over the headings: only
// the headings asked for are made, so a rebuild after a keystroke no longer
// makes every heading of a long text again.
class ChunkHeadingList implements HeadingList {
  readonly length: number;
  // Per chunk: the index of its first heading, its start and its first line.
  private readonly firstIndex: number[] = [];
  private readonly chunkFrom: number[] = [];
  private readonly chunkLine: number[] = [];

  constructor(private readonly chunks: readonly Chunk[]) {
    let index = 0;
    let from = 0;
    let line = 1;
    for (const chunk of chunks) {
      this.firstIndex.push(index);
      this.chunkFrom.push(from);
      this.chunkLine.push(line);
      index += chunk.headings.length;
      from += chunk.length;
      line += chunk.lines;
    }
    this.length = index;
  }

  at(index: number): OutlineItem | undefined {
    if (index < 0 || index >= this.length) return undefined;
    // The last chunk whose first heading is at or before it: an empty chunk
    // shares its first index with the chunk after it.
    const c = lastAtOrBelow(this.chunks.length, (i) => this.firstIndex[i], index);
    const h = this.chunks[c].headings[index - this.firstIndex[c]];
    return { level: h.level, text: h.text, from: this.headingFrom(c, h), line: this.chunkLine[c] + h.lineIndex };
  }

  indexBefore(pos: number): number {
    const c = lastAtOrBelow(this.chunks.length, (i) => this.chunkFrom[i], pos);
    if (c < 0) return -1;
    const headings = this.chunks[c].headings;
    return this.firstIndex[c] + lastAtOrBelow(headings.length, (i) => this.headingFrom(c, headings[i]), pos);
  }

  private headingFrom(chunk: number, h: ChunkHeading): number {
    return this.chunkFrom[chunk] + h.lineOffset + h.offset;
  }
}

// What a state holds of its headings: the chunks of some earlier text and
// the changes since. Filled in when first asked for; an answer stays with
// the state it was asked of, so a state shows the same list however often
// it is asked.
class HeadingIndex {
  list: HeadingList | null = null;
  constructor(
    public chunks: readonly Chunk[] | null,
    public pending: ChangeSet | null,
  ) {}
}

export const headingIndex = StateField.define<HeadingIndex>({
  create: () => new HeadingIndex(null, null),
  update(index, tr) {
    if (!tr.docChanged) return index;
    if (index.chunks === null) return new HeadingIndex(null, null);
    return new HeadingIndex(index.chunks, index.pending ? index.pending.compose(tr.changes) : tr.changes);
  },
});

/** The state's chunks, brought up to date with its text (the whole text scanned without the field). */
function chunksOf(state: EditorState): readonly Chunk[] {
  const index = state.field(headingIndex, false);
  if (!index) return scanDocument(state.doc);
  if (index.chunks === null) index.chunks = scanDocument(state.doc);
  else if (index.pending) index.chunks = rescan(index.chunks, index.pending, state.doc);
  index.pending = null;
  return index.chunks;
}

/** Whether the state's text has been scanned, so its list costs only the edits since. */
export function headingsScanned(state: EditorState): boolean {
  const index = state.field(headingIndex, false);
  return index !== undefined && index.chunks !== null;
}

/**
 * Every ATX heading of the state's text, in document order, read by index.
 * States that differ only in their selection share one list.
 */
export function headingList(state: EditorState): HeadingList {
  const index = state.field(headingIndex, false);
  if (!index) return new ChunkHeadingList(scanDocument(state.doc));
  if (!index.list) index.list = new ChunkHeadingList(chunksOf(state));
  return index.list;
}

/** Every ATX heading of the state's text, in document order, made at once. */
export function documentHeadings(state: EditorState): OutlineItem[] {
  return headingsOf(headingList(state));
}

/** Whether a line can start a top-level block: it begins with a character at its first column. */
function startsAtMargin(line: string): boolean {
  return line.length > 0 && line.charCodeAt(0) !== 32 && line.charCodeAt(0) !== 9;
}

/**
 * The start of the last line from `from` up to `until` before which nothing
 * is open and which starts at its first column, scanning from `from` in
 * `state`; null when there is none.
 */
function lastTopLevelStart(doc: Text, from: number, state: ScanState, until: number): number | null {
  let found: number | null = null;
  let scanState = state;
  const lines = doc.iterLines(doc.lineAt(from).number);
  for (let lineFrom = from; lineFrom <= until && !lines.next().done; lineFrom += lines.value.length + 1) {
    if (nothingOpen(scanState) && startsAtMargin(lines.value)) found = lineFrom;
    scanState = scanLine(scanState, lines.value).state;
  }
  return found;
}

/**
 * The start of the last line at or before `pos`, at most `reach` characters
 * before it, where a block of the document's top level begins with nothing
 * open before it (no quote, list item, fence, HTML block or paragraph): a
 * parse that starts there reads the lines after it as a parse of the whole
 * text does. Null when there is no such line that near.
 */
export function topLevelBlockStart(state: EditorState, pos: number, reach: number): number | null {
  const chunks = chunksOf(state);
  let index = 0;
  let start = 0;
  while (index < chunks.length - 1 && start + chunks[index].length <= pos) {
    start += chunks[index].length;
    index++;
  }
  // Back one chunk at a time: each is scanned from its own start state.
  for (let until = pos; index >= 0 && until >= pos - reach; index--) {
    const found = lastTopLevelStart(state.doc, start, chunks[index].start, until);
    if (found !== null) return found >= pos - reach ? found : null;
    until = start - 1;
    if (index > 0) start -= chunks[index - 1].length;
  }
  return null;
}
