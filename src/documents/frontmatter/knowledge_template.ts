/** The keys of a knowledge frontmatter, in the order the canonical block writes them. */
export const TEMPLATE_KEYS = [
  "id",
  "title",
  "category",
  "products",
  "tags",
  "source",
  "created_at",
  "updated_at",
] as const;

export type TemplateKey = (typeof TEMPLATE_KEYS)[number];
