import { createRoot } from "react-dom/client";
import type { EditorView } from "@codemirror/view";
import { EditorHost } from "../editor/EditorHost";
import { exposeAutomationHooks } from "./automation_hooks";
import { bindThemeAttribute } from "./layout_store";
import { SAMPLE_DOCUMENT } from "./sample_document";
import "../assets/tokens.css";
import "../assets/components.css";

// The window's one editor view, shared with whoever needs to reach it.
const editorRef: { current: EditorView | null } = { current: null };

function mount(): void {
  const root = document.getElementById("root");
  if (!root) throw new Error("#root not found");
  createRoot(root).render(
    <EditorHost docKey="sample#0" value={SAMPLE_DOCUMENT} viewRef={editorRef} onChange={() => {}} />,
  );
}

bindThemeAttribute();
exposeAutomationHooks(editorRef);
mount();
