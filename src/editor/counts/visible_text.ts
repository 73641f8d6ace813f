// The text of one line as a reader sees it, without Markdown's marks: the
// characters the status bar counts. Works line by line, carrying only what
// a line needs from the lines above: whether it lies inside a fenced code
// block (and which fence closes it) or inside the leading frontmatter.
// A lexical reading rather than the syntax tree, so a huge document can be
// counted without waiting for the parser; the edge cases where the two
// disagree (lazy continuation lines, emphasis the parser would refuse) move
// a count by a character or two.

/** "" outside blocks; the opening fence ("```", "~~~~") inside code; FRONTMATTER inside the leading block. */
export type LineContext = string;
export const FRONTMATTER = "---";

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const THEMATIC_BREAK = /^ {0,3}([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const SETEXT_UNDERLINE = /^ {0,3}=+[ \t]*$/;
const TABLE_DELIMITER = /^[ \t]*\|?[ \t]*:?-+:?[ \t]*(?:\|[ \t]*:?-+:?[ \t]*)+\|?[ \t]*$|^[ \t]*\|[ \t]*:?-+:?[ \t]*\|[ \t]*$/;
const TABLE_ROW = /^[ \t]*\|/;
const QUOTE_MARK = /^[ \t]*>[ \t]?/;
const LIST_MARK = /^[ \t]*(?:[-*+]|\d{1,9}[.)])(?:[ \t]+|$)(?:\[[ xX]\](?:[ \t]+|$))?/;
const HEADING_MARK = /^ {0,3}#{1,6}(?:[ \t]+|$)/;
const HEADING_CLOSE = /[ \t]+#+[ \t]*$/;

const CODE_SPAN = /(`+)([\s\S]*?[^`])\1(?!`)/g;
// Each rule with the text that must be in the line for it to apply: most
// lines hold no markup at all and skip every rule.
const INLINE_RULES: readonly { needs: string; pattern: RegExp; replacement: string }[] = [
  { needs: "<!--", pattern: /<!--.*?-->/g, replacement: "" },
  { needs: "](", pattern: /!\[([^\]]*)\]\([^)]*\)/g, replacement: "$1" },
  { needs: "](", pattern: /\[([^\]]*)\]\([^)]*\)/g, replacement: "$1" },
  { needs: "][", pattern: /\[([^\]]*)\]\[[^\]]*\]/g, replacement: "$1" },
  { needs: "<", pattern: /<((?:https?|mailto|ftp):[^>\s]*)>/g, replacement: "$1" },
  { needs: "<", pattern: /<\/?[A-Za-z][A-Za-z0-9-]*(?:\s[^>]*)?\/?>/g, replacement: "" },
  // Emphasis and strike-through runs next to text; "2 * 3" keeps its star.
  { needs: "*", pattern: /\*+(?=\S)|(?<=\S)\*+/g, replacement: "" },
  { needs: "~~", pattern: /~~+(?=\S)|(?<=\S)~~+/g, replacement: "" },
  { needs: "_", pattern: /(?<![\p{L}\p{N}])_+(?=\S)|(?<=\S)_+(?![\p{L}\p{N}])/gu, replacement: "" },
  { needs: "\\", pattern: /\\([!-/:-@[-`{-~])/g, replacement: "$1" },
];

function stripInline(text: string): string {
  let out = text;
  for (const { needs, pattern, replacement } of INLINE_RULES) {
    if (out.includes(needs)) out = out.replace(pattern, replacement);
  }
  return out;
}

/** Inline marks away; a code span's text stays as written. */
function inlineText(text: string): string {
  if (!text.includes("`")) return stripInline(text);
  let out = "";
  let last = 0;
  // The pattern's own exec rather than matchAll, which makes a copy of the
  // pattern and an iterator for every line counted.
  CODE_SPAN.lastIndex = 0;
  for (let match = CODE_SPAN.exec(text); match; match = CODE_SPAN.exec(text)) {
    out += stripInline(text.slice(last, match.index)) + match[2];
    last = match.index + match[0].length;
  }
  return out + stripInline(text.slice(last));
}

function blockText(line: string): string {
  if (THEMATIC_BREAK.test(line) || SETEXT_UNDERLINE.test(line) || TABLE_DELIMITER.test(line)) return "";
  let rest = line;
  for (let m = QUOTE_MARK.exec(rest); m; m = QUOTE_MARK.exec(rest)) rest = rest.slice(m[0].length);
  rest = rest.replace(LIST_MARK, "");
  if (HEADING_MARK.test(rest)) rest = rest.replace(HEADING_MARK, "").replace(HEADING_CLOSE, "");
  // A table row's cell borders.
  if (TABLE_ROW.test(rest)) rest = rest.replace(/(?<!\\)\|/g, " ").trim();
  return inlineText(rest.trim());
}

function closesFence(line: string, fence: string): boolean {
  const match = FENCE.exec(line);
  return match !== null && match[1][0] === fence[0] && match[1].length >= fence.length && /^[ \t]*$/.test(line.slice(match[0].length));
}

/**
 * The visible text of `line` met in `context`, and the context of the next
 * line. `first` says the line is the document's first (frontmatter opens
 * only there).
 */
export function visibleLine(line: string, context: LineContext, first = false): { text: string; next: LineContext } {
  if (context === FRONTMATTER) {
    return { text: "", next: /^(---|\.\.\.)[ \t]*$/.test(line) ? "" : FRONTMATTER };
  }
  if (context !== "") {
    return closesFence(line, context) ? { text: "", next: "" } : { text: line, next: context };
  }
  if (first && /^---[ \t]*$/.test(line)) return { text: "", next: FRONTMATTER };
  const fence = FENCE.exec(line);
  if (fence && !(fence[1][0] === "`" && line.slice(fence[0].length).includes("`"))) return { text: "", next: fence[1] };
  return { text: blockText(line), next: "" };
}
