// The records a document's frontmatter is read into. Both are values: an edit
// builds a changed copy, nothing is changed in place.

/** A parsed YAML map, keys as their text form, in the order they stand in the block. */
export type FrontmatterMap = ReadonlyMap<string, unknown>;

export interface KnowledgeFrontmatter {
  readonly kind: "knowledge-md";
  readonly id: string;
  readonly title: string;
  readonly category: string;
  readonly products: readonly string[];
  readonly tags: readonly string[];
  readonly source: string;
  readonly createdAt: string;
  readonly updatedAt: string;
}

/** Any other frontmatter that parsed to a map; carried along, never edited. */
export interface GenericFrontmatter {
  readonly kind: "generic";
  readonly raw: FrontmatterMap;
}

export type Frontmatter = KnowledgeFrontmatter | GenericFrontmatter;

/** `frontmatterText + body` is always exactly the text that was split. */
export interface FrontmatterSplit {
  readonly frontmatter: Frontmatter | null;
  readonly body: string;
  readonly frontmatterText: string;
}
