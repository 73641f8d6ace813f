// A save that changed only the body touches one line of the block as it was
// read, so the user's own layout, comments and extra keys survive.
import { formatScalar } from "./scalar_quoting";

// A line starts at the text's start or after any line break a YAML-aware
// editor might show as one (LF, CR, U+2028, U+2029), and runs up to the next.
const UPDATED_AT_LINE = /(?<=^|[\n\r\u2028\u2029])updated_at:[^\n\r\u2028\u2029]*/g;

/**
 * The block with its one `updated_at:` line replaced; null when there is no
 * such line or more than one (a flow mapping, a quoted key), and the caller
 * rewrites the whole block instead.
 */
export function patchUpdatedAt(frontmatterText: string, timestamp: string): string | null {
  const matches = [...frontmatterText.matchAll(UPDATED_AT_LINE)];
  if (matches.length !== 1) return null;
  const line = matches[0]!;
  const start = line.index;
  return (
    frontmatterText.slice(0, start) +
    `updated_at: ${formatScalar(timestamp)}` +
    frontmatterText.slice(start + line[0].length)
  );
}
