// Finding the frontmatter block's shape: "---" and a line break at the very
// start, a source, and the first line of exactly "---" after it. Line breaks
// are LF or CR LF, each matched on its own.

export interface FrontmatterBlock {
  /** The YAML source, without the line break before the closing "---". */
  readonly source: string;
  /** Offset just past the closing "---" line's own line break. */
  readonly end: number;
}

/** Offset just past an LF or CR LF at `at`, or -1. */
function lineBreakEnd(text: string, at: number): number {
  if (text.charCodeAt(at) === 10) return at + 1;
  if (text.charCodeAt(at) === 13 && text.charCodeAt(at + 1) === 10) return at + 2;
  return -1;
}

/** Offset where the source starts, or -1 when the text does not open a block. */
export function blockSourceStart(text: string): number {
  return text.startsWith("---") ? lineBreakEnd(text, 3) : -1;
}

/**
 * Offset of the first closing "---" line (its first dash) at or after
 * `sourceStart`, provided it is followed by what `closes` accepts; -1 if none.
 * A candidate that `closes` turns down is skipped, the search goes on.
 */
export function findClosingLine(text: string, sourceStart: number, closes: (after: number) => boolean): number {
  // The closing line's LF must lie inside the source, so a "---" right after
  // the opening line cannot close the block.
  for (let lf = text.indexOf("\n---", sourceStart); lf >= 0; lf = text.indexOf("\n---", lf + 1)) {
    if (closes(lf + 4)) return lf + 1;
  }
  return -1;
}

/** The source ends before the LF, or before the CR LF, that precedes the closing line. */
export function sourceEnd(text: string, sourceStart: number, closingLine: number): number {
  const lf = closingLine - 1;
  return lf > sourceStart && text.charCodeAt(lf - 1) === 13 ? lf - 1 : lf;
}

/** The block at the start of `text`, closed by a "---" line that has its own line break. */
export function locateFrontmatterBlock(text: string): FrontmatterBlock | null {
  const start = blockSourceStart(text);
  if (start < 0) return null;
  const closing = findClosingLine(text, start, (after) => lineBreakEnd(text, after) >= 0);
  if (closing < 0) return null;
  return { source: text.slice(start, sourceEnd(text, start, closing)), end: lineBreakEnd(text, closing + 3) };
}
