// Splitting a document's text into its frontmatter block and its body. The
// block is kept byte for byte beside the parsed record, because saving either
// writes it back as it was, patches one line of it, or replaces it.
import type { Text } from "@codemirror/state";
import { locateFrontmatterBlock } from "./frontmatter_block";
import { classifyFrontmatter } from "./frontmatter_classify";
import type { Frontmatter, FrontmatterMap, FrontmatterSplit } from "./frontmatter_types";
import { parseFrontmatterSource } from "./yaml_contract";

function withoutFrontmatter(text: string): FrontmatterSplit {
  return { frontmatter: null, body: text, frontmatterText: "" };
}

/** The source's map; an empty source counts as an empty map; undefined when unusable. */
function parsedMap(source: string): FrontmatterMap | undefined {
  let value: unknown;
  try {
    value = parseFrontmatterSource(source);
  } catch {
    // An unreadable block is simply part of the body; nothing is reported.
    return undefined;
  }
  if (value === null) return new Map();
  return value instanceof Map ? value : undefined;
}

/** Never fails: without a usable block the whole text is the body. */
export function splitFrontmatter(text: string): FrontmatterSplit {
  const block = locateFrontmatterBlock(text);
  if (block === null) return withoutFrontmatter(text);
  const map = parsedMap(block.source);
  if (map === undefined) return withoutFrontmatter(text);
  return {
    frontmatter: classifyFrontmatter(map),
    body: text.slice(block.end),
    frontmatterText: text.slice(0, block.end),
  };
}

// Where a block at the start of `text` would end: just past the first
// "---" line from the third line on that has a line break after it (the
// lines locateFrontmatterBlock accepts, the text's breaks being LF); 0 when
// the text opens no block or none closes.
function blockEnd(text: Text): number {
  if (text.lines < 4 || text.line(1).text !== "---") return 0;
  for (let n = 3; n < text.lines; n++) {
    const line = text.line(n);
    if (line.text === "---") return line.to + 1;
  }
  return 0;
}

export interface DocumentTextSplit {
  readonly frontmatter: Frontmatter | null;
  readonly frontmatterText: string;
  readonly body: Text;
}

/** splitFrontmatter for an editor text: only the block is made a string; the body shares the text's lines. */
export function splitDocumentText(text: Text): DocumentTextSplit {
  const end = blockEnd(text);
  const split = end > 0 ? splitFrontmatter(text.sliceString(0, end)) : null;
  if (split?.frontmatter == null) return { frontmatter: null, frontmatterText: "", body: text };
  return { frontmatter: split.frontmatter, frontmatterText: split.frontmatterText, body: text.slice(end) };
}
