// Headings hide their `#` run together with the blanks that follow it, and
// the outline trims the same blanks from heading text; both ask this.
export function skipBlanks(text: string, start: number, limit: number): number {
  let pos = start;
  while (pos < limit) {
    const ch = text.charCodeAt(pos);
    if (ch !== 32 && ch !== 9) return pos;
    pos++;
  }
  return limit;
}
