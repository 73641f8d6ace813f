// The text form of a parsed YAML value, used for map keys and for the text
// fields of a knowledge frontmatter.

/**
 * Past this length a list or map standing where a text is expected is cut
 * off: aliases can make a short block describe an enormous structure, and
 * reading a block must cost no more than its length.
 */
export const COMPOUND_TEXT_LIMIT = 10_000;
const CUT_MARK = "…";

/**
 * Texts as themselves, booleans and null by name, numbers as JavaScript
 * writes them (shortest round-trip decimal; 1e+21, 1e-7, Infinity, NaN).
 * Lists and maps, which files this program wrote never hold in such places,
 * get a flow-style rendering such as "[a, 1]" or "{k: v}".
 */
export function scalarText(value: unknown): string {
  if (typeof value === "string") return value;
  if (value === null || value === undefined) return "null";
  if (typeof value !== "object") return String(value);
  return compoundText(value);
}

function compoundText(value: object): string {
  const sink = { parts: [] as string[], length: 0 };
  appendCompound(value, sink, new Set());
  const text = sink.parts.join("");
  return text.length > COMPOUND_TEXT_LIMIT ? text.slice(0, COMPOUND_TEXT_LIMIT) + CUT_MARK : text;
}

interface TextSink {
  parts: string[];
  length: number;
}

function append(sink: TextSink, text: string): void {
  sink.parts.push(text);
  sink.length += text.length;
}

function isFull(sink: TextSink): boolean {
  return sink.length > COMPOUND_TEXT_LIMIT;
}

function appendValue(value: unknown, sink: TextSink, open: Set<object>): void {
  if (value !== null && typeof value === "object") appendCompound(value, sink, open);
  else append(sink, scalarText(value));
}

// `open` holds the collections being rendered: an alias can make a list
// contain itself, and that inner reference is shown as an ellipsis.
function appendCompound(value: object, sink: TextSink, open: Set<object>): void {
  const isList = Array.isArray(value);
  if (open.has(value)) return append(sink, isList ? "[…]" : "{…}");
  open.add(value);
  append(sink, isList ? "[" : "{");
  const entries: Iterable<[unknown, unknown]> =
    value instanceof Map ? value.entries() : isList ? value.map((item) => [undefined, item]) : Object.entries(value);
  let first = true;
  for (const [key, item] of entries) {
    if (isFull(sink)) break;
    if (!first) append(sink, ", ");
    first = false;
    if (!isList) append(sink, `${scalarText(key)}: `);
    appendValue(item, sink, open);
  }
  append(sink, isList ? "]" : "}");
  open.delete(value);
}
