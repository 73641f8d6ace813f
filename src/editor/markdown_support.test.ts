import { ensureSyntaxTree, language } from "@codemirror/language";
import type { EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { createBareEditorState } from "../bench/bare_editor_state";
import { createEditorState } from "./create_editor_state";
import { editorMarkdownLanguage, plainMarkdownSupport } from "./markdown_support";
import { stateOf } from "./preview/test_support";

// Tildes, carets and colons that other Markdown flavours read as markup.
const TEXT = "H~2~O and x^2^ and :smile: and ~~struck~~\n";

function treeOf(state: EditorState): string {
  return ensureSyntaxTree(state, state.doc.length, 10_000)!.toString();
}

describe("one Markdown configuration", () => {
  // The benchmark's plain editor has the same configuration without the
  // spliced reparse (spliced_markdown_parse.ts): the yardstick stays plain.
  it.each([
    ["the program's editor", () => createEditorState(TEXT), editorMarkdownLanguage],
    ["the benchmark's plain editor", () => createBareEditorState(TEXT), plainMarkdownSupport().language],
    ["the layer tests", () => stateOf(TEXT, 0), editorMarkdownLanguage],
  ])("%s parses with the editor's Markdown configuration", (_where, build, expected) => {
    const state = build();
    expect(state.facet(language)).toBe(expected);
    expect(treeOf(state)).toBe(
      "Document(Paragraph(Strikethrough(StrikethroughMark,StrikethroughMark)))",
    );
  });
});
