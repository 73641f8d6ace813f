// Window hooks for automated checks of the real program (the end-to-end
// tests and the editor benchmark, whose own page adds the editor builders:
// src/bench). The program itself never reads them.
import type { EditorView } from "@codemirror/view";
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
  };
  Object.assign(window, hooks);
  Object.defineProperty(window, "veloraEditor", {
    configurable: true,
    get: () => editorRef.current,
  });
}
