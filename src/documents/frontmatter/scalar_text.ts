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

interface TextSink {
  parts: string[];
  length: number;
}

function compoundText(value: object): string {
  const sink: TextSink = { parts: [], length: 0 };
  appendCompound(value, sink, new Set());
  const text = sink.parts.join("");
  return text.length > COMPOUND_TEXT_LIMIT ? text.slice(0, COMPOUND_TEXT_LIMIT) + CUT_MARK : text;
}

function append(sink: TextSink, text: string): void {
  sink.parts.push(text);
  sink.length += text.length;
}

/** Key and value pairs of a map; list items come with no key. */
function entriesOf(value: object): Iterable<[unknown, unknown]> {
  if (value instanceof Map) return value.entries();
  if (Array.isArray(value)) return value.map((item): [unknown, unknown] => [undefined, item]);
  return Object.entries(value);
}

// `open` holds the collections being rendered: an alias can make a list
// contain itself, and that inner reference is shown as an ellipsis.
function appendCompound(value: object, sink: TextSink, open: Set<object>): void {
  const isList = Array.isArray(value);
  if (open.has(value)) return append(sink, isList ? "[…]" : "{…}");
  open.add(value);
  append(sink, isList ? "[" : "{");
  let first = true;
  for (const [key, item] of entriesOf(value)) {
    if (sink.length > COMPOUND_TEXT_LIMIT) break;
    if (!first) append(sink, ", ");
    first = false;
    if (!isList) append(sink, `${scalarText(key)}: `);
    if (item !== null && typeof item === "object") appendCompound(item, sink, open);
    else append(sink, scalarText(item));
  }
  append(sink, isList ? "]" : "}");
  open.delete(value);
}
