/** A table's cells as plain, trimmed text; nothing inside them is interpreted. */
export interface ParsedTable {
  readonly headers: readonly string[];
  readonly rows: readonly (readonly string[])[];
}

/**
 * Where the pipes that divide cells stand in a row's text. A backslash
 * escapes the character after it, so `\|` never divides, inside a code span
 * as well (the syntax tree splits rows the same way).
 */
export function dividingPipes(text: string): number[] {
  const pipes: number[] = [];
  for (let i = 0; i < text.length; i++) {
    if (text[i] === "\\") i++;
    else if (text[i] === "|") pipes.push(i);
  }
  return pipes;
}

/**
 * The cell texts of one row: every dividing `|` divides, outer pipes
 * optional. An escaped pipe is a literal "|" in its cell; any other
 * backslash stays as typed, since cell text is plain.
 */
export function splitTableRow(line: string): string[] {
  const text = line.trim();
  const pipes = dividingPipes(text);
  // A leading pipe opens the first cell and a trailing one closes the last.
  const first = pipes[0] === 0 ? 1 : 0;
  const last = pipes.length > first && pipes[pipes.length - 1] === text.length - 1 ? pipes.length - 1 : pipes.length;
  const bounds = [first === 1 ? 0 : -1, ...pipes.slice(first, last), last < pipes.length ? text.length - 1 : text.length];
  const cells: string[] = [];
  for (let i = 1; i < bounds.length; i++) {
    cells.push(text.slice(bounds[i - 1] + 1, bounds[i]).replaceAll("\\|", "|").trim());
  }
  return cells;
}

const delimiterCell = /^:?-+:?$/;

export function isDelimiterRow(cells: readonly string[]): boolean {
  return cells.length > 0 && cells.every((cell) => delimiterCell.test(cell.replace(/\s+/g, "")));
}

const blankLine = /^[ \t]*$/;

/**
 * Header and body rows of a table's text, or null for fewer than two
 * non-blank lines. Without a delimiter row under the first line the columns
 * get generated names and the first line counts as a body row.
 */
export function parseTable(text: string): ParsedTable | null {
  const lines = text.split(/\r?\n/).filter((line) => !blankLine.test(line));
  if (lines.length < 2) return null;
  const cells = lines.map(splitTableRow);
  const headed = isDelimiterRow(cells[1]);
  const headers = headed ? cells[0] : cells[0].map((_, i) => `列${i + 1}`);
  const rows = cells.slice(headed ? 2 : 0).filter((row) => !isDelimiterRow(row));
  return { headers, rows };
}
