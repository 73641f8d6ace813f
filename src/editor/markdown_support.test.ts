import { ensureSyntaxTree, language } from "@codemirror/language";
import type { EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { createBareEditorState } from "../bench/bare_editor_state";
import { createEditorState } from "./create_editor_state";
import { editorMarkdownLanguage } from "./markdown_support";
import { stateOf } from "./preview/test_support";

// Tildes, carets and colons that other Markdown flavours read as markup.
const TEXT = "H~2~O and x^2^ and :smile: and ~~struck~~\n";

function treeOf(state: EditorState): string {
  return ensureSyntaxTree(state, state.doc.length, 10_000)!.toString();
}

describe("one Markdown configuration", () => {
  it.each([
    ["the program's editor", () => createEditorState(TEXT)],
    ["the benchmark's plain editor", () => createBareEditorState(TEXT)],
    ["the layer tests", () => stateOf(TEXT, 0)],
  ])("%s parses with the editor's own language", (_where, build) => {
    const state = build();
    expect(state.facet(language)).toBe(editorMarkdownLanguage);
    expect(treeOf(state)).toBe(
      "Document(Paragraph(Strikethrough(StrikethroughMark,StrikethroughMark)))",
    );
  });
});
