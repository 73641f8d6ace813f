// Every store back to its start-up value, for test isolation.
import { LayoutStore } from "../../workbench/layout_store";
import { CompletionStore } from "../completion_store";
import { EMPTY_DOCUMENT } from "../document_snapshot";
import { DocumentStore } from "../document_store";
import { EditorStateCache } from "../editor_state_cache";
import { setHostTransport } from "../../shared/host";
import { TabStore } from "../tab_store";

export function resetStores(): void {
  DocumentStore.setState({ ...EMPTY_DOCUMENT, loadSeq: 0 });
  TabStore.getState().reset();
  EditorStateCache.clear();
  CompletionStore.getState().clear();
  LayoutStore.setState({ workspace: null, theme: "light", leftSidebarOpen: true, rightSidebarOpen: true });
  setHostTransport(null);
}
