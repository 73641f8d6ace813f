// What the find panel's fields and options make of a search: CodeMirror's
// SearchQuery, with the width option turned into a regular expression in
// which every character stands for each of its width forms.
import { SearchQuery } from "@codemirror/search";
import { foldWidth, widthSpellings } from "./width_folding";

export interface FindOptions {
  search: string;
  replace: string;
  caseSensitive: boolean;
  wholeWord: boolean;
  regexp: boolean;
  // 全角/半角を区別しない
  ignoreWidth: boolean;
}

const REGEX_SPECIAL = /[\\^$.*+?()[\]{}|/]/g;
const CLASS_SPECIAL = /[\\\]^[-]/g;

function escapeRegex(text: string): string {
  return text.replace(REGEX_SPECIAL, "\\$&");
}

/** One folded character as a pattern matching each of its spellings. */
function spellingPattern(folded: string): string {
  const forms = widthSpellings(folded);
  if (forms.length === 1) return escapeRegex(folded);
  if (forms.every((form) => form.length === 1)) return `[${forms.map((f) => f.replace(CLASS_SPECIAL, "\\$&")).join("")}]`;
  return `(?:${forms.map(escapeRegex).join("|")})`;
}

/** A literal text as a pattern that ignores the width of its characters. */
export function widthFreeLiteral(text: string): string {
  let out = "";
  for (const char of foldWidth(text).text) out += spellingPattern(char);
  return out;
}

// The parts of a pattern's syntax that must be copied as they are: an escape
// with its argument, a counted repeat, the head of a special group.
const ESCAPE = /^\\(?:u\{[0-9a-fA-F]+\}|u[0-9a-fA-F]{4}|x[0-9a-fA-F]{2}|[pP]\{[^}]*\}|k<[^>]*>|c[A-Za-z]|[\s\S])/u;
const COUNTED_REPEAT = /^\{\d+(?:,\d*)?\}/;
const GROUP_HEAD = /^\(\?(?:[:=!]|<[=!]|<[^>]+>)/;
const SYNTAX = "()|.*+?^$";

/** The body of a character class, each single-unit letter joined by its other width forms. */
function widthFreeClass(source: string, start: number): { text: string; end: number } {
  let out = "";
  let i = start;
  if (source[i] === "^") out += source[i++];
  while (i < source.length && source[i] !== "]") {
    const escape = source[i] === "\\" ? ESCAPE.exec(source.slice(i)) : null;
    if (escape) {
      out += escape[0];
      i += escape[0].length;
    } else if (source[i + 1] === "-" && source[i + 2] !== undefined && source[i + 2] !== "]") {
      // A range keeps its own ends: widening one end would change the range.
      out += source.slice(i, i + 3);
      i += 3;
    } else {
      const char = String.fromCodePoint(source.codePointAt(i) ?? 0);
      const forms = widthSpellings(foldWidth(char).text).filter((form) => form.length === 1);
      out += forms.length > 0 ? [char, ...forms.filter((f) => f !== char)].map((f) => f.replace(CLASS_SPECIAL, "\\$&")).join("") : char;
      i += char.length;
    }
  }
  return { text: out, end: i };
}

/**
 * A regular expression's source with every literal character standing for
 * each of its width forms. Escapes, classes' ranges, repeats and group heads
 * keep their meaning.
 */
export function widthFreeRegex(source: string): string {
  let out = "";
  let i = 0;
  while (i < source.length) {
    const rest = source.slice(i);
    const copied = (rest[0] === "\\" && ESCAPE.exec(rest)) || COUNTED_REPEAT.exec(rest) || GROUP_HEAD.exec(rest);
    if (copied) {
      out += copied[0];
      i += copied[0].length;
    } else if (rest[0] === "[") {
      const body = widthFreeClass(source, i + 1);
      out += `[${body.text}]`;
      i = body.end + 1;
    } else if (SYNTAX.includes(rest[0])) {
      out += rest[0];
      i += 1;
    } else {
      // One letter, or a half-width kana with its voiced mark.
      const length = firstLetterLength(rest.slice(0, 2));
      out += widthFreeLiteral(rest.slice(0, length));
      i += length;
    }
  }
  return out;
}

/** How many code units of `text` its first folded letter takes. */
function firstLetterLength(text: string): number {
  const folded = foldWidth(text);
  const first = String.fromCodePoint(folded.text.codePointAt(0) ?? 0);
  return folded.origin[first.length] ?? text.length;
}

/**
 * The query CodeMirror's search commands run. A plain search runs as an
 * escaped regular expression too: CodeMirror's own plain search folds
 * compatibility forms (ＡＢＣ finds ABC) whenever case is ignored, and width
 * must only be ignored when the user asks for it. What the user typed is
 * searched as typed ("\n" is a backslash and an n).
 */
export function buildSearchQuery(options: FindOptions): SearchQuery {
  const { search, replace, caseSensitive, wholeWord, regexp, ignoreWidth } = options;
  let pattern = regexp ? search : escapeRegex(search);
  if (ignoreWidth && search !== "") pattern = regexp ? widthFreeRegex(search) : widthFreeLiteral(search);
  return new SearchQuery({
    search: pattern,
    // A plain search's replacement stays literal: "$" means itself.
    replace: regexp ? replace : replace.replace(/\$/g, "$$$$"),
    caseSensitive,
    wholeWord,
    regexp: true,
    literal: true,
  });
}
