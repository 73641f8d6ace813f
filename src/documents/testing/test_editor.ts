// A real editor view in the test DOM, wired like the shell's: every state the
// tab operations create reports its text changes to the document model.
import { EditorSelection } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { createEditorState } from "../../editor/create_editor_state";
import { installRangeGeometry } from "../../editor/jsdom_range_shim";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { onEditorTextChanged } from "../tabs/tab_operations";

export interface TestEditor {
  ref: EditorViewRef;
  view: EditorView;
  text(): string;
  type(insert: string): void;
  deleteLast(count: number): void;
  select(anchor: number, head?: number): void;
  destroy(): void;
}

export function createTestEditor(): TestEditor {
  installRangeGeometry();
  const parent = document.createElement("div");
  document.body.appendChild(parent);
  const view = new EditorView({ state: createEditorState("", onEditorTextChanged), parent });
  const end = () => view.state.doc.length;
  return {
    ref: { current: view },
    view,
    text: () => view.state.doc.toString(),
    type: (insert) => view.dispatch({ changes: { from: end(), insert }, userEvent: "input.type" }),
    deleteLast: (count) => view.dispatch({ changes: { from: end() - count, to: end() }, userEvent: "delete" }),
    select: (anchor, head = anchor) => view.dispatch({ selection: EditorSelection.single(anchor, head) }),
    destroy: () => {
      view.destroy();
      parent.remove();
    },
  };
}
