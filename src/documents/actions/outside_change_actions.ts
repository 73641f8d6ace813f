// The user's two answers to the bar over a file changed on disk while its
// tab held unsaved work.
import { DocumentStore } from "../tabs/document_store";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { syncActiveTab } from "../tabs/tab_operations";
import { TabStore } from "../tabs/tab_store";
import { reloadFromDisk } from "./disk_check";

// Takes the disk's version, as one edit the user can undo.
export async function takeDiskVersion(view: EditorViewRef): Promise<void> {
  const tab = TabStore.getState().getActive();
  if (tab?.path) await reloadFromDisk(tab.id, tab.path, view);
}

// Keeps the editor's text. This version of the file is not asked about
// again; the next save still finds the file changed and asks before
// overwriting it.
export function keepEditing(): void {
  const { outsideChange, patch } = DocumentStore.getState();
  patch({ keptStamp: outsideChange, outsideChange: null });
  syncActiveTab();
}
