import { EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { textOf } from "./document_text";

describe("textOf", () => {
  it.each(["", "a", "a\n", "# 見出し\n\n本文\n", "a\r\nb\rc\n"])("makes of %j the text the editor makes of it", (content) => {
    expect(textOf(content).toJSON()).toEqual(EditorState.create({ doc: content }).doc.toJSON());
  });
});
