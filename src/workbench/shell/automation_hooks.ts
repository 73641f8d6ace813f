// Window hooks for automated checks of the real program (the end-to-end
// tests and the editor benchmark). The program itself never reads them.
import { forceParsing } from "@codemirror/language";
import { EditorView } from "@codemirror/view";
import { createBareEditorState } from "../../editor/bare_editor_state";
import { createEditorState } from "../../editor/create_editor_state";
import { OutlineStore } from "../../editor/outline/outline_store";
import { SettingsStore } from "../../editor/settings_store";
import { invoke } from "../../shared/host";
import { LayoutStore } from "../layout_store";

interface EditorRef {
  readonly current: EditorView | null;
}

export function exposeAutomationHooks(editorRef: EditorRef): void {
  const hooks = {
    // Calls the host exactly as the page does.
    veloraInvoke: invoke,
    veloraStores: { settings: SettingsStore, layout: LayoutStore, outline: OutlineStore },
    // Builds editors the way the program does, and the plain yardstick.
    veloraBench: { EditorView, createEditorState, createBareEditorState, forceParsing },
  };
  Object.assign(window, hooks);
  Object.defineProperty(window, "veloraEditor", {
    configurable: true,
    get: () => editorRef.current,
  });
}
