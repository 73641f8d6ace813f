// When a knowledge frontmatter value is written inside double quotes, and
// how. The fixed conditions below quote more than YAML strictly needs, so the
// block reads the same in other YAML tools; on top of them a value is quoted
// whenever our own reader would not give back that very text from it plain.
import { resolvePlainScalar } from "./plain_scalar";
import { hasUnprintableCharacter } from "./yaml_characters";

/** A value beginning with one of these is quoted. */
export const INDICATOR_CHARS: readonly string[] = [
  ":", "#", "-", "?", ",", "[", "]", "{", "}", "&", "*", "!", "|", ">", "'", '"', "%", "@", "`",
];

const WHITE_SPACE = /^[\t-\r \u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF]$/;
const C0_CONTROL = /[\x00-\x1F]/;
const RESERVED_WORDS: ReadonlySet<string> = new Set(["true", "false", "null", "yes", "no", "on", "off", "~"]);
const DECIMAL_LOOKING = /^[-+]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][-+]?[0-9]+)?$/;
const HEX_LOOKING = /^0x[0-9a-fA-F]+$/;
const FLOW_INDICATOR = /[,[\]{}]/;

function isWhiteSpace(char: string | undefined): boolean {
  return char !== undefined && WHITE_SPACE.test(char);
}

function asciiLowerCase(text: string): string {
  return text.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

/** The fixed rule: the shapes other YAML readers may take for something else. */
function looksSpecial(value: string, inList: boolean): boolean {
  return (
    value === "" ||
    isWhiteSpace(value[0]) ||
    isWhiteSpace(value[value.length - 1]) ||
    INDICATOR_CHARS.includes(value[0]) ||
    value.includes(": ") ||
    value.includes(" #") ||
    value.endsWith(":") ||
    C0_CONTROL.test(value) ||
    RESERVED_WORDS.has(asciiLowerCase(value)) ||
    DECIMAL_LOOKING.test(value) ||
    HEX_LOOKING.test(value) ||
    (inList && FLOW_INDICATOR.test(value))
  );
}

/**
 * Whether our reader would give back anything but this text from it
 * unquoted: 0b101, 0o17, +0x1F, .inf or .nan would come back as numbers, and
 * a character YAML cannot carry (DEL, C1 controls, lone surrogates) would
 * make the whole block unreadable.
 */
function wouldNotReadBack(value: string): boolean {
  return typeof resolvePlainScalar(value) !== "string" || hasUnprintableCharacter(value);
}

export function needsQuoting(value: string, inList = false): boolean {
  return looksSpecial(value, inList) || wouldNotReadBack(value);
}

const NAMED_ESCAPES: Readonly<Record<string, string>> = {
  "\\": "\\\\",
  '"': '\\"',
  "\n": "\\n",
  "\t": "\\t",
  "\r": "\\r",
};

// Besides backslash, quote, LF and tab: every control character (a raw CR
// would be folded into a space, the others make the block unreadable) and
// the code units YAML cannot carry raw, as escapes YAML reads back exactly.
const ESCAPED =
  /[\\"\x00-\x1F\x7F-\x9F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

function escapeFor(char: string): string {
  const named = NAMED_ESCAPES[char];
  if (named !== undefined) return named;
  const code = char.charCodeAt(0);
  const hex = code.toString(16).toUpperCase();
  return code <= 0xff ? `\\x${hex.padStart(2, "0")}` : `\\u${hex.padStart(4, "0")}`;
}

/** The double-quoted form; each character is escaped once, so no escape is doubled. */
export function quoteScalar(value: string): string {
  return `"${value.replace(ESCAPED, escapeFor)}"`;
}

/** The value as written after a key, or inside a flow list when `inList` is set. */
export function formatScalar(value: string, inList = false): string {
  return needsQuoting(value, inList) ? quoteScalar(value) : value;
}
