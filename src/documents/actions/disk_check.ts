// Asking the host how the open files stand on disk, and acting on the
// answer for each tab: reload a tab with nothing unsaved, raise the bar over
// unsaved work, mark a file that is gone. Runs when the watcher reports
// paths and whenever the window comes back into focus.
import { invoke, type FileStamp } from "../../shared/host";
import { showError, showInfo } from "../../shared/notice_store";
import { readDocument } from "../actions/read_document";
import { takeSnapshot, type DocumentSnapshot } from "../tabs/document_snapshot";
import { DocumentStore } from "../tabs/document_store";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { patchTabDocument } from "../tabs/tab_operations";
import { tabSnapshot } from "../tabs/tab_records";
import { TabStore, type TabRecord } from "../tabs/tab_store";
import { judgeDiskChange } from "../tabs/disk_change";
import { reloadTab } from "../tabs/reload_in_place";
import { isBeingWritten } from "./saves_in_flight";

export const RELOADED_NOTICE = "ディスクから再読み込みしました";
export const OPEN_FAILED_PREFIX = "開けませんでした: ";

async function stampOf(path: string): Promise<FileStamp | null> {
  try {
    return await invoke<FileStamp | null>("file_stamp", { path });
  } catch {
    return null;
  }
}

// The active tab's record may lag one step behind DocumentStore.
function documentOf(tab: TabRecord): DocumentSnapshot {
  return TabStore.getState().activeTabId === tab.id ? takeSnapshot(DocumentStore.getState()) : tabSnapshot(tab);
}

// Reads the file again and puts it into the tab; false when that failed.
export async function reloadFromDisk(tabId: string, path: string, view: EditorViewRef): Promise<boolean> {
  try {
    reloadTab(tabId, await readDocument(path), view);
    return true;
  } catch (error) {
    showError(OPEN_FAILED_PREFIX + String(error));
    return false;
  }
}

async function checkTab(tab: TabRecord, view: EditorViewRef): Promise<void> {
  if (tab.path === null || isBeingWritten(tab.path)) return;
  const onDisk = await stampOf(tab.path);
  // The tab may have changed or closed while the host answered.
  const now = TabStore.getState().openTabs.find((t) => t.id === tab.id);
  if (!now || now.path !== tab.path || isBeingWritten(tab.path)) return;
  const change = judgeDiskChange(documentOf(now), onDisk);
  switch (change.kind) {
    case "none":
      return;
    case "settled":
      patchTabDocument(tab.id, { missingOnDisk: false, outsideChange: null });
      return;
    case "missing":
      patchTabDocument(tab.id, { missingOnDisk: true, outsideChange: null });
      return;
    case "ask":
      patchTabDocument(tab.id, { outsideChange: change.stamp, missingOnDisk: false });
      return;
    case "reload":
      if (await reloadFromDisk(tab.id, tab.path, view)) showInfo(RELOADED_NOTICE);
  }
}

// Checks the tabs of the given files, or of every open file. A check that
// is already running is followed by one more, never run twice at once.
let running: Promise<void> | null = null;
let pending: Set<string> | "all" | null = null;

export function checkOpenFiles(view: EditorViewRef, paths?: string[]): Promise<void> {
  const wanted = paths ? new Set(paths) : "all";
  pending = pending === "all" || wanted === "all" ? "all" : new Set([...(pending ?? []), ...wanted]);
  running ??= drain(view).finally(() => (running = null));
  return running;
}

async function drain(view: EditorViewRef): Promise<void> {
  while (pending !== null) {
    const wanted = pending;
    pending = null;
    const tabs = TabStore.getState().openTabs.filter((t) => t.path !== null && (wanted === "all" || wanted.has(t.path)));
    for (const tab of tabs) await checkTab(tab, view);
  }
}
