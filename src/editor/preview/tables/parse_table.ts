/** A table's cells as plain, trimmed text; nothing inside them is interpreted. */
export interface ParsedTable {
  readonly headers: readonly string[];
  readonly rows: readonly (readonly string[])[];
}

/** The cell texts of one row: every `|` divides, outer pipes optional. */
export function splitTableRow(line: string): string[] {
  let text = line.trim();
  if (text.startsWith("|")) text = text.slice(1);
  if (text.endsWith("|")) text = text.slice(0, -1);
  return text.split("|").map((cell) => cell.trim());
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
