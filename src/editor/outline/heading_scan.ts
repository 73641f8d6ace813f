// Finds ATX heading lines one line at a time, without the syntax tree. The
// editor's parser only works ahead of the viewport for a while, so on a long
// document its tree may end long before the text does; the outline must
// list every heading anyway. The scan follows the block structure as far as
// it decides whether a line can hold a heading: block quotes and list items
// (their markers and indentation), fenced code, HTML blocks and paragraphs
// (for the constructs that cannot interrupt one). Its state between lines
// is a small value, so a scan can stop and resume at any line start.

/** An open block quote (`indent` null) or list item (its content column). */
interface Container {
  readonly indent: number | null;
}

/** A fenced code block or an HTML block still open, inside `depth` containers. */
interface RawBlock {
  readonly depth: number;
  // Fence: the fence character and run length. HTML: how the block ends.
  readonly fence?: { char: string; length: number };
  readonly htmlEnd?: RegExp | "blank";
}

export interface ScanState {
  readonly containers: readonly Container[];
  readonly raw: RawBlock | null;
  readonly paragraph: boolean;
}

export const START_STATE: ScanState = { containers: [], raw: null, paragraph: false };

type NoHeading = { readonly state: ScanState; readonly heading: null };

// The states with no fence or HTML block open, and the answers leaving them,
// one pair per list of containers; and the lists, one per list and the
// container opened after it. Most lines of a document leave the scan in a
// state it has met before: they make nothing new, where a state and a list
// made per line left tens of MB to collect after a 10 MB text's scan.
const settledStates = new WeakMap<readonly Container[], { closed: NoHeading; inParagraph: NoHeading }>([
  [START_STATE.containers, { closed: { state: START_STATE, heading: null }, inParagraph: { state: { ...START_STATE, paragraph: true }, heading: null } }],
]);
const longerLists = new WeakMap<readonly Container[], Map<number | null, readonly Container[]>>();

export function sameScanState(a: ScanState, b: ScanState): boolean {
  if (a === b) return true;
  if (a.paragraph !== b.paragraph || a.containers.length !== b.containers.length) return false;
  if (!a.containers.every((c, i) => c.indent === b.containers[i].indent)) return false;
  if (a.raw === null || b.raw === null) return a.raw === b.raw;
  return (
    a.raw.depth === b.raw.depth &&
    a.raw.htmlEnd === b.raw.htmlEnd &&
    a.raw.fence?.char === b.raw.fence?.char &&
    a.raw.fence?.length === b.raw.fence?.length
  );
}

/**
 * Whether nothing but the document itself is open: no quote, list item,
 * fence, HTML block or paragraph. A line that follows in this state and
 * starts at its first column begins a block of the document's top level,
 * the same whether the text before it is read or not.
 */
export function nothingOpen(state: ScanState): boolean {
  return state.containers.length === 0 && state.raw === null && !state.paragraph;
}

/** A heading found on a line: where its first `#` stands in the line, its level, its text. */
export interface LineHeading {
  readonly offset: number;
  readonly level: number;
  readonly text: string;
}

export const UNTITLED_HEADING = "（無題）";

const ATX = /^(#{1,6})(?=[ \t]|$)/;
const FENCE = /^(`{3,}|~{3,})(.*)$/;
const THEMATIC_BREAK = /^([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
// The same, tried where lastIndex says (the line is not cut there first).
const THEMATIC_BREAK_AT = /([-*_])(?:[ \t]*\1){2,}[ \t]*$/y;
const SETEXT_UNDERLINE = /^(?:=+|-+)[ \t]*$/;
const BLANK = /^[ \t]*$/;

// How each kind of HTML block starts, and what ends it.
const HTML_BLOCKS: readonly { start: RegExp; end: RegExp | "blank"; interrupts: boolean }[] = [
  { start: /^<(?:script|pre|style|textarea)(?:\s|>|$)/i, end: /<\/(?:script|pre|style|textarea)>/i, interrupts: true },
  { start: /^<!--/, end: /-->/, interrupts: true },
  { start: /^<\?/, end: /\?>/, interrupts: true },
  { start: /^<![A-Za-z]/, end: />/, interrupts: true },
  { start: /^<!\[CDATA\[/, end: /\]\]>/, interrupts: true },
  {
    start:
      /^<\/?(?:address|article|aside|base|basefont|blockquote|body|caption|center|col|colgroup|dd|details|dialog|dir|div|dl|dt|fieldset|figcaption|figure|footer|form|frame|frameset|h[1-6]|head|header|hr|html|iframe|legend|li|link|main|menu|menuitem|nav|noframes|ol|optgroup|option|p|param|search|section|summary|table|tbody|td|tfoot|th|thead|title|tr|track|ul)(?:\s|\/?>|$)/i,
    end: "blank",
    interrupts: true,
  },
  {
    start:
      /^(?:<[A-Za-z][A-Za-z0-9-]*(?:\s+[A-Za-z_:][\w.:-]*(?:\s*=\s*(?:[^\s"'=<>`]+|'[^']*'|"[^"]*"))?)*\s*\/?>|<\/[A-Za-z][A-Za-z0-9-]*\s*>)[ \t]*$/,
    end: "blank",
    interrupts: false,
  },
];

/** Whether the line holds nothing but blanks from `pos` on. */
function blankFrom(text: string, pos: number): boolean {
  for (let at = pos; at < text.length; at++) {
    const ch = text.charCodeAt(at);
    if (ch !== 32 && ch !== 9) return false;
  }
  return true;
}

/**
 * The length of the list item marker at `pos` (a bullet, or one to nine
 * digits and "." or ")", followed by a blank or the line's end), or 0.
 * Read in place: a whole-text scan meets one on many lines.
 */
function listMarkerLength(text: string, pos: number): number {
  const first = text.charCodeAt(pos);
  let end = pos + 1;
  if (first !== 45 /* - */ && first !== 43 /* + */ && first !== 42 /* * */) {
    end = pos;
    while (end - pos < 9 && isDigit(text.charCodeAt(end))) end++;
    const close = text.charCodeAt(end);
    if (end === pos || (close !== 46 && close !== 41)) return 0; // "." or ")"
    end++;
  }
  const after = text.charCodeAt(end);
  return end === text.length || after === 32 || after === 9 ? end - pos : 0;
}

function isDigit(code: number): boolean {
  return code >= 48 && code <= 57;
}

// Only a bullet, "1." or "1)" starts a list that may interrupt a paragraph.
function mayInterruptParagraph(text: string, pos: number, markerLength: number): boolean {
  return !isDigit(text.charCodeAt(pos)) || (markerLength === 2 && text.charCodeAt(pos) === 49 /* 1 */);
}

// First characters of the lines that can start something other than a
// paragraph; every other line is tested against nothing further.
const BLOCK_STARTS = new Set("#`~<-*_=+>0123456789".split("").map((c) => c.charCodeAt(0)));

/** Columns of blanks from `pos` (a tab runs to the next multiple of 4) and where they end. */
function indentation(text: string, pos: number, column: number): { columns: number; end: number } {
  let col = column;
  let end = pos;
  for (; end < text.length; end++) {
    const ch = text.charCodeAt(end);
    if (ch === 32) col++;
    else if (ch === 9) col += 4 - (col % 4);
    else break;
  }
  return { columns: col - column, end };
}

/** The position `columns` columns of blanks after `pos`, or null when there are fewer. */
function skipColumns(text: string, pos: number, column: number, columns: number): number | null {
  let col = column;
  let at = pos;
  while (col - column < columns) {
    const ch = text.charCodeAt(at);
    if (ch === 32) col++;
    else if (ch === 9) col += 4 - (col % 4);
    else return null;
    at++;
  }
  return at;
}

/** Whether a line's content, after its containers, starts a block that ends a paragraph. */
function interruptsParagraph(rest: string): boolean {
  const { columns, end } = indentation(rest, 0, 0);
  if (columns >= 4) return false;
  const s = rest.slice(end);
  if (ATX.test(s) || FENCE.test(s) || s.startsWith(">") || THEMATIC_BREAK.test(s)) return true;
  const marker = listMarkerLength(s, 0);
  if (marker > 0 && mayInterruptParagraph(s, 0, marker) && !blankFrom(s, marker)) return true;
  return HTML_BLOCKS.some((kind) => kind.interrupts && kind.start.test(s));
}

function headingText(line: string, offset: number, level: number): string {
  const text = line.slice(offset + level).replace(/^[ \t]+/, "").trim();
  return text || UNTITLED_HEADING;
}

interface Cursor {
  pos: number;
  column: number;
}

// The one cursor every scanned line uses (a scan never nests): a cursor
// made per line was 40 bytes to collect for every line of the text.
const lineCursor: Cursor = { pos: 0, column: 0 };

/** Goes through the containers the line continues; answers how many it does. */
function matchContainers(containers: readonly Container[], line: string, at: Cursor): number {
  let matched = 0;
  for (const container of containers) {
    if (container.indent === null) {
      const { columns, end } = indentation(line, at.pos, at.column);
      if (columns > 3 || line.charCodeAt(end) !== 62 /* > */) break;
      at.pos = end + 1;
      at.column += columns + 1;
      const after = line.charCodeAt(at.pos);
      if (after === 32 || after === 9) {
        at.pos++;
        at.column++;
      }
    } else if (blankFrom(line, at.pos)) {
      at.pos = line.length;
    } else {
      const pos = skipColumns(line, at.pos, at.column, container.indent);
      if (pos === null) break;
      at.pos = pos;
      at.column += container.indent;
    }
    matched++;
  }
  return matched;
}

/**
 * Opens the block quotes and list items that start at the cursor; answers
 * `kept` itself when none does, else a new list with them after it.
 */
function openContainers(line: string, at: Cursor, kept: readonly Container[], paragraph: boolean): readonly Container[] {
  let containers = kept;
  for (;;) {
    const { columns, end } = indentation(line, at.pos, at.column);
    if (columns >= 4) return containers;
    const first = line.charCodeAt(end);
    if (first !== 62 /* > */ && first !== 45 && first !== 43 && first !== 42 && !(first >= 48 && first <= 57)) return containers;
    if (first === 62 /* > */) {
      containers = withContainer(containers, null);
      at.column += columns + 1;
      at.pos = end + 1;
      const after = line.charCodeAt(at.pos);
      if (after === 32 || after === 9) {
        at.pos++;
        at.column++;
      }
      continue;
    }
    const marker = listMarkerLength(line, end);
    if (marker === 0 || (!isDigit(first) && thematicBreakAt(line, end))) return containers;
    const markerEnd = end + marker;
    const empty = blankFrom(line, markerEnd);
    // Only a bullet or "1." starts a list that interrupts a paragraph, and never an empty item.
    if (paragraph && containers === kept && (!mayInterruptParagraph(line, end, marker) || empty)) return containers;
    const markerColumn = at.column + columns + marker;
    const gap = indentation(line, markerEnd, markerColumn);
    // An empty item, or one whose text is indented code, has its content one column past the marker.
    const wide = empty || gap.columns > 4;
    const contentColumn = markerColumn + (wide ? 1 : gap.columns);
    containers = withContainer(containers, contentColumn - at.column);
    at.pos = wide ? (skipColumns(line, markerEnd, markerColumn, 1) ?? markerEnd) : gap.end;
    at.column = contentColumn;
  }
}

/** Inside a fenced code or HTML block: whether this line closes it. */
function closesRaw(raw: RawBlock, rest: string): boolean {
  if (raw.fence) {
    const { columns, end } = indentation(rest, 0, 0);
    if (columns > 3) return false;
    const run = /^(`+|~+)[ \t]*$/.exec(rest.slice(end));
    return !!run && run[1][0] === raw.fence.char && run[1].length >= raw.fence.length;
  }
  return raw.htmlEnd === "blank" ? BLANK.test(rest) : raw.htmlEnd!.test(rest);
}

/** Whether the line from `pos` on is a thematic break. */
function thematicBreakAt(line: string, pos: number): boolean {
  THEMATIC_BREAK_AT.lastIndex = pos;
  return THEMATIC_BREAK_AT.test(line);
}

/** The answer for a line that holds no heading and leaves only `containers` (and perhaps a paragraph) open. */
function settled(containers: readonly Container[], paragraph: boolean): NoHeading {
  let pair = settledStates.get(containers);
  if (!pair) {
    pair = {
      closed: { state: { containers, raw: null, paragraph: false }, heading: null },
      inParagraph: { state: { containers, raw: null, paragraph: true }, heading: null },
    };
    settledStates.set(containers, pair);
  }
  return paragraph ? pair.inParagraph : pair.closed;
}

/** `containers` with one more after them: the same list each time for the same two. */
function withContainer(containers: readonly Container[], indent: number | null): readonly Container[] {
  let byIndent = longerLists.get(containers);
  if (!byIndent) longerLists.set(containers, (byIndent = new Map()));
  let longer = byIndent.get(indent);
  if (!longer) byIndent.set(indent, (longer = [...containers, { indent }]));
  return longer;
}

/**
 * Scans one line (without its line break) in the state left by the line
 * before it; answers the state after it and the heading it holds, if any.
 */
export function scanLine(state: ScanState, line: string): { state: ScanState; heading: LineHeading | null } {
  const at = lineCursor;
  at.pos = 0;
  at.column = 0;
  const matched = matchContainers(state.containers, line, at);
  const all = matched === state.containers.length;

  if (state.raw && matched >= state.raw.depth) {
    const rest = line.slice(at.pos);
    const closes = closesRaw(state.raw, rest);
    // A blank line ends an HTML block of the kinds that end so; the rest stay open across it.
    if (closes) return settled(state.containers, false);
    return { state: { ...state, paragraph: false }, heading: null };
  }

  const lazy = !all && state.paragraph && !state.raw && !blankFrom(line, 0) && !interruptsParagraph(line.slice(at.pos));
  if (lazy) return { state, heading: null };

  const kept = all ? state.containers : matched === 0 ? START_STATE.containers : state.containers.slice(0, matched);
  const paragraph = all && state.paragraph;
  const containers = openContainers(line, at, kept, paragraph);
  const open = paragraph && containers === kept;

  const { columns, end } = indentation(line, at.pos, at.column);
  if (end === line.length) return settled(containers, false);
  if (columns >= 4) return settled(containers, open);
  if (!BLOCK_STARTS.has(line.charCodeAt(end))) return settled(containers, true);
  const content = line.slice(end);

  const atx = ATX.exec(content);
  if (atx) {
    const level = atx[1].length;
    return { state: settled(containers, false).state, heading: { offset: end, level, text: headingText(line, end, level) } };
  }
  const fence = FENCE.exec(content);
  if (fence && !(fence[1][0] === "`" && fence[2].includes("`"))) {
    const raw = { depth: containers.length, fence: { char: fence[1][0], length: fence[1].length } };
    return { state: { containers, raw, paragraph: false }, heading: null };
  }
  for (const kind of HTML_BLOCKS) {
    if (!kind.start.test(content) || (open && !kind.interrupts)) continue;
    const closed = kind.end !== "blank" && kind.end.test(content);
    if (closed) return settled(containers, false);
    return { state: { containers, raw: { depth: containers.length, htmlEnd: kind.end }, paragraph: false }, heading: null };
  }
  if (THEMATIC_BREAK.test(content) || (open && SETEXT_UNDERLINE.test(content))) {
    return settled(containers, false);
  }
  return settled(containers, true);
}
