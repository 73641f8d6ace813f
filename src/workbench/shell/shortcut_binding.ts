// Installs the shortcut table on the whole window. It listens in the capture
// phase so that no focused control (editor, form field, dialog) can swallow a
// shortcut before the shell sees it.
import { DocumentStore, hasDocument, hasUnsavedChanges } from "../../documents/tabs/document_store";
import { TabStore } from "../../documents/tabs/tab_store";
import { toggleSidebar } from "../bars/sidebar_toggle";
import { showWorkspaceSearch } from "../search/workspace_search_actions";
import type { ShellActions } from "./shell_actions";
import { decideShortcut, type ShortcutAction } from "./shortcuts";
import { zoom } from "./zoom";

function runShortcut(action: ShortcutAction, actions: ShellActions, activeTabId: string | null): void {
  switch (action) {
    case "save-as":
      void actions.saveAs();
      return;
    case "save":
      void actions.saveWithConfirm();
      return;
    case "toggle-explorer":
      toggleSidebar("left");
      return;
    case "toggle-outline":
      toggleSidebar("right");
      return;
    case "close-tab":
      if (activeTabId !== null) actions.requestCloseTab(activeTabId);
      return;
    case "open-file":
      void actions.openFile();
      return;
    case "new-file":
      actions.openNewFileChooser();
      return;
    case "open-folder":
      void actions.openFolder();
      return;
    case "find":
    case "replace":
      actions.find(action === "replace");
      return;
    case "search-workspace":
      showWorkspaceSearch();
      return;
    case "go-to-line":
      actions.goToLine();
      return;
    case "zoom-in":
    case "zoom-out":
    case "zoom-reset":
      zoom(action === "zoom-in" ? "in" : action === "zoom-out" ? "out" : "reset");
      return;
  }
}

export function handleShortcutKey(event: KeyboardEvent, actions: ShellActions): void {
  // Conditions are judged on the stores as they stand at the key press.
  const doc = DocumentStore.getState();
  const { activeTabId } = TabStore.getState();
  const decision = decideShortcut(event, {
    hasDocument: hasDocument(doc),
    hasUnsavedChanges: hasUnsavedChanges(doc),
    activeTabId,
  });
  if (!decision) return;
  if (decision.preventDefault) event.preventDefault();
  if (decision.action) runShortcut(decision.action, actions, activeTabId);
}

export function bindShortcuts(actions: ShellActions): () => void {
  const onKeyDown = (event: KeyboardEvent) => handleShortcutKey(event, actions);
  window.addEventListener("keydown", onKeyDown, true);
  return () => window.removeEventListener("keydown", onKeyDown, true);
}
