// Closing a tab, and the rule that decides whether the user must be asked
// first. The same rule decides whether closing the window must ask.
import { createEditorState } from "../../editor/create_editor_state";
import { refreshOutline } from "../../editor/outline";
import { DocumentStore, hasUnsavedChanges } from "./document_store";
import { EditorStateCache } from "./editor_state_cache";
import { workingBodyOf } from "./live_working_body";
import type { EditorViewRef } from "./editor_view_ref";
import { captureActiveDocument, loadTabIntoDocument, onEditorTextChanged, restoreEditorState } from "./tab_operations";
import { TabStore, type TabRecord } from "./tab_store";

export type CloseResult =
  | { status: "noop" }
  | { status: "closed" }
  | { status: "needs-dirty-confirm"; tabId: string };

// A new document nobody has typed into holds nothing worth asking about. Its
// initial body is "" (plain) or one LF (knowledge).
export function isUntouchedNewDocument(tab: TabRecord): boolean {
  const body = workingBodyOf(tab);
  if (!tab.isNew || tab.fmDirty || body.length > 1) return false;
  const text = body.toString();
  return body.eq(tab.savedBody) && (text === "" || text === "\n");
}

export function needsConfirmBeforeClose(tab: TabRecord): boolean {
  return hasUnsavedChanges(tab) && !isUntouchedNewDocument(tab);
}

export function closeTab(tabId: string, view: EditorViewRef, force = false): CloseResult {
  if (!TabStore.getState().openTabs.some((t) => t.id === tabId)) return { status: "noop" };
  const wasActive = TabStore.getState().activeTabId === tabId;
  // The decision must see the editor's current text, not the last capture.
  if (wasActive) captureActiveDocument(view);
  const tab = TabStore.getState().openTabs.find((t) => t.id === tabId)!;
  if (!force && needsConfirmBeforeClose(tab)) return { status: "needs-dirty-confirm", tabId };

  EditorStateCache.remove(tabId);
  TabStore.getState().removeTab(tabId);
  if (wasActive) showTabAfterClose(view, TabStore.getState().getActive());
  return { status: "closed" };
}

function showTabAfterClose(view: EditorViewRef, next: TabRecord | null): void {
  if (next) {
    loadTabIntoDocument(next);
    restoreEditorState(view, next);
    return;
  }
  DocumentStore.getState().reset();
  const editor = view.current;
  if (editor) {
    editor.setState(createEditorState("", onEditorTextChanged));
    refreshOutline(editor);
  }
}
