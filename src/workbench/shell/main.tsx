import type { EditorView } from "@codemirror/view";
import { createRoot } from "react-dom/client";
import { CompletionStore } from "../../documents/actions/completion_store";
import { prefetchStartupFile } from "../../documents/actions/startup_path";
import { DocumentStore } from "../../documents/tabs/document_store";
import { TabStore } from "../../documents/tabs/tab_store";
import { AppShell } from "./AppShell";
import { exposeAutomationHooks } from "./automation_hooks";
import { bindDocumentLinks } from "./document_links_binding";
import { bindImagePaste } from "./image_paste_binding";
import { markLoadSteps, markStart } from "./start_marks";
import "../../assets/tokens.css";
import "../../assets/components.css";

// The window's one editor view, shared by the shell and automated checks.
const editorRef: { current: EditorView | null } = { current: null };

function mount(): void {
  const root = document.getElementById("root");
  if (!root) throw new Error("#root not found");
  createRoot(root).render(<AppShell viewRef={editorRef} />);
}

markStart("page: modules evaluated");
markLoadSteps();
// The host reads the start-up file while the shell is first rendered.
prefetchStartupFile();

exposeAutomationHooks(editorRef);
// For the window's whole life: addresses in documents follow the shown file.
bindDocumentLinks(editorRef);
// A pasted picture is kept beside the active document.
bindImagePaste(editorRef);
// Automated checks read the document model too.
const hooks = window as unknown as { veloraStores: Record<string, unknown> };
Object.assign(hooks.veloraStores, { document: DocumentStore, tabs: TabStore, completion: CompletionStore });
mount();
