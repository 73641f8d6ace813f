// The canonical knowledge frontmatter block: always the eight template keys
// in the same order, one per line, whatever the block looked like when read.
import type { KnowledgeFrontmatter } from "./frontmatter_types";
import { formatScalar } from "./scalar_quoting";

/** The flow-list form: "[]", or "[a, b]" with each item quoted as a list item needs. */
export function formatList(values: readonly string[]): string {
  return `[${values.map((value) => formatScalar(value, true)).join(", ")}]`;
}

/** The block from its opening "---" through the line break after its closing "---". */
export function writeKnowledgeFrontmatter(frontmatter: KnowledgeFrontmatter): string {
  const lines = [
    "---",
    `id: ${formatScalar(frontmatter.id)}`,
    `title: ${formatScalar(frontmatter.title)}`,
    `category: ${formatScalar(frontmatter.category)}`,
    `products: ${formatList(frontmatter.products)}`,
    `tags: ${formatList(frontmatter.tags)}`,
    `source: ${formatScalar(frontmatter.source)}`,
    `created_at: ${formatScalar(frontmatter.createdAt)}`,
    `updated_at: ${formatScalar(frontmatter.updatedAt)}`,
    "---",
  ];
  return lines.map((line) => `${line}\n`).join("");
}
