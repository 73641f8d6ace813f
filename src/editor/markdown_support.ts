// The editor's one Markdown configuration. The program's editor states, the
// benchmark's plain editor and every test of the layers and the outline take
// it from here, so a text parses the same way wherever it is tried.
import { commonmarkLanguage, markdown } from "@codemirror/lang-markdown";
import { Language, LanguageSupport } from "@codemirror/language";
import { GFM } from "@lezer/markdown";
import { SplicedMarkdownParser } from "./spliced_markdown_parse";

// CommonMark with exactly the GFM extensions (tables, task lists,
// strike-through, autolinks): sub/superscript and emoji syntax would turn
// ordinary tildes, carets and colons into markup the view never styles.
// Fenced code gets no inner language, and HTML inside Markdown is parsed as
// HTML, which also closes tags as they are typed. The Markdown Enter and
// Backspace come with the language, ahead of the key map. Link paste has its
// own handler.
const plain = markdown({
  base: commonmarkLanguage,
  extensions: GFM,
  completeHTMLTags: false,
  pasteURLAsLink: false,
});

// The same language whose reparse after an edit costs what the edit costs
// (spliced_markdown_parse.ts); its trees are the plain parser's.
const { language } = plain;
const support = new LanguageSupport(
  new Language(language.data, new SplicedMarkdownParser(language.parser), [], language.name),
  plain.support,
);

// One instance for every state: the parser is configured once.
export function markdownSupport(): LanguageSupport {
  return support;
}

// The parser as the Markdown package gives it, for the benchmark's plain
// editor: the yardstick the program's editor is measured against.
export function plainMarkdownSupport(): LanguageSupport {
  return plain;
}

export const editorMarkdownLanguage: Language = support.language;
