// A plain Markdown editor state with nothing of the hybrid view: the
// yardstick the editor benchmark measures the real editor against.
import { EditorState } from "@codemirror/state";
import { plainMarkdownSupport } from "../editor/markdown_support";

export function createBareEditorState(text: string): EditorState {
  return EditorState.create({ doc: text, extensions: plainMarkdownSupport() });
}
