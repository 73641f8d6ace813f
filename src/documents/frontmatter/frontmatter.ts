// Splitting a document's text into its frontmatter block and its body. The
// block is kept byte for byte beside the parsed record, because saving either
// writes it back as it was, patches one line of it, or replaces it.
import { locateFrontmatterBlock } from "./frontmatter_block";
import { classifyFrontmatter } from "./frontmatter_classify";
import type { FrontmatterMap, FrontmatterSplit } from "./frontmatter_types";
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
