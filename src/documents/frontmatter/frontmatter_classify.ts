// Deciding whether a parsed frontmatter map is a knowledge document's.
import type { FrontmatterMap, GenericFrontmatter, KnowledgeFrontmatter } from "./frontmatter_types";
import { scalarText } from "./scalar_text";

// category, products and source may be missing; these five may not.
const REQUIRED_KNOWLEDGE_KEYS = ["id", "title", "tags", "created_at", "updated_at"] as const;

/** A missing key or a null value gives "". */
function textOrEmpty(map: FrontmatterMap, key: string): string {
  const value = map.get(key);
  return value === null || value === undefined ? "" : scalarText(value);
}

/** Anything but a list gives an empty list; a null element gives "null". */
function textList(map: FrontmatterMap, key: string): string[] {
  const value = map.get(key);
  return Array.isArray(value) ? value.map(scalarText) : [];
}

export function classifyFrontmatter(map: FrontmatterMap): KnowledgeFrontmatter | GenericFrontmatter {
  if (!REQUIRED_KNOWLEDGE_KEYS.every((key) => map.has(key))) return { kind: "generic", raw: map };
  return {
    kind: "knowledge-md",
    id: textOrEmpty(map, "id"),
    title: textOrEmpty(map, "title"),
    category: textOrEmpty(map, "category"),
    products: textList(map, "products"),
    tags: textList(map, "tags"),
    source: textOrEmpty(map, "source"),
    // No default here: an empty `created_at:` is kept as the text "null" so a
    // rewrite shows the value the file really held.
    createdAt: scalarText(map.get("created_at")),
    updatedAt: scalarText(map.get("updated_at")),
  };
}
