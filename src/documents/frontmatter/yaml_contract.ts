// The YAML reader behind every frontmatter block: js-yaml's parser with a
// schema of our own. Neither of js-yaml's YAML 1.2 schemas reads plain
// scalars the way plain_scalar.ts says (JSON_SCHEMA is far narrower; the core
// schema lacks signed hex and octal and binary, and reads "-.5" as a number),
// maps must keep their keys as texts in block order, and the parser lets
// unprintable characters through inside comments.
import {
  NOT_RESOLVED,
  Schema,
  defineMappingTag,
  defineScalarTag,
  loadAll,
  seqTag,
  strTag,
} from "js-yaml";
import { isPlainNull, plainBoolean, plainFloat, plainInteger } from "./plain_scalar";
import { scalarText } from "./scalar_text";
import { hasUnprintableCharacter } from "./yaml_characters";

const TAG_PREFIX = "tag:yaml.org,2002:";

function orNotResolved<T>(value: T | undefined): T | typeof NOT_RESOLVED {
  return value === undefined ? NOT_RESOLVED : value;
}

const nullTag = defineScalarTag(`${TAG_PREFIX}null`, {
  implicit: true,
  implicitFirstChars: ["", "~", "n", "N"],
  resolve: (source) => (isPlainNull(source) ? null : NOT_RESOLVED),
  identify: (data) => data === null,
});

const booleanTag = defineScalarTag(`${TAG_PREFIX}bool`, {
  implicit: true,
  implicitFirstChars: ["t", "T", "f", "F"],
  resolve: (source) => orNotResolved(plainBoolean(source)),
  identify: (data) => typeof data === "boolean",
});

const integerTag = defineScalarTag(`${TAG_PREFIX}int`, {
  implicit: true,
  implicitFirstChars: ["-", "+", ..."0123456789"],
  resolve: (source) => orNotResolved(plainInteger(source)),
  identify: (data) => Number.isInteger(data),
});

const floatTag = defineScalarTag(`${TAG_PREFIX}float`, {
  implicit: true,
  implicitFirstChars: ["-", "+", ".", ..."0123456789"],
  resolve: (source) => orNotResolved(plainFloat(source)),
  identify: (data) => typeof data === "number",
});

// Keys are held as their text form, so `1` and `"1"` are the same key (and
// rejected together as a duplicate). A Map keeps block order, which a plain
// object would not for keys that look like array indices.
const textKeyedMapTag = defineMappingTag(`${TAG_PREFIX}map`, {
  create: () => new Map<string, unknown>(),
  addPair: (map, key, value) => {
    map.set(scalarText(key), value);
    return "";
  },
  has: (map, key) => map.has(scalarText(key)),
  keys: (map) => map.keys(),
  get: (map, key) => map.get(scalarText(key)) ?? null,
  identify: (data) => data instanceof Map,
});

// No merge tag: "<<" is an ordinary key. No timestamp, binary, set, omap or
// pairs: those explicit tags are unknown and make the block unreadable.
const FRONTMATTER_SCHEMA = new Schema([strTag, seqTag, textKeyedMapTag, nullTag, booleanTag, integerTag, floatTag]);

/**
 * Parses one frontmatter source. Answers null for an empty document (nothing
 * but blanks and comments); throws when the text is not exactly one YAML
 * document that this reader accepts (syntax, a repeated key, an unknown
 * tag, an unprintable character, a second document).
 */
export function parseFrontmatterSource(source: string): unknown {
  if (hasUnprintableCharacter(source)) throw new Error("unprintable character in frontmatter");
  const documents = loadAll(source, { schema: FRONTMATTER_SCHEMA });
  if (documents.length > 1) throw new Error("more than one document in frontmatter");
  return documents.length === 0 ? null : (documents[0] ?? null);
}
