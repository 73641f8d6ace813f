// Start-up: what was left unsaved comes back first, then the rest of the
// last session, then the file named on the command line (which ends up
// active). Every step that fails only narrows what comes back: the window
// always reaches the editor.
import { EditorSelection } from "@codemirror/state";
import { invoke } from "../../shared/host";
import { showError, showInfo } from "../../shared/notice_store";
import { baseName } from "../../shared/paths";
import { readDocument } from "../actions/read_document";
import { loadWorkspace } from "../actions/workspace_actions";
import { createEditorState } from "../../editor/create_editor_state";
import { openedFileSnapshot } from "../tabs/document_snapshot";
import { EditorStateCache } from "../tabs/editor_state_cache";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { loadTabIntoDocument, onEditorTextChanged, restoreEditorState } from "../tabs/tab_operations";
import { TabStore, type TabRecord } from "../tabs/tab_store";
import { tabFromOpenedFile } from "../tabs/tab_records";
import { parseRecoveryRecord, recoveredTab, RECOVERY_FOLDER, type RecoveryRecord } from "../tabs/recovery_record";
import { adoptRecovery } from "./recovery_writer";
import { entryId, parseSessionRecord, planRestore, SESSION_NAME, type RestoreEntry, type SessionTab } from "../tabs/session_record";

export const RECOVERED_NOTICE = "前回保存されなかった変更を復元しました";
export const DISCARD_LABEL = "破棄";
export const MISSING_PREFIX = "見つからないファイルを開けませんでした: ";

async function readState(name: string): Promise<string | null> {
  try {
    const text = await invoke<unknown>("read_state", { name });
    return typeof text === "string" ? text : null;
  } catch (error) {
    console.error("状態を読めません:", name, error);
    return null;
  }
}

async function readRecoveryRecords(): Promise<RecoveryRecord[]> {
  let names: unknown;
  try {
    names = await invoke<unknown>("list_state", { folder: RECOVERY_FOLDER });
  } catch (error) {
    console.error("復元用の写しを一覧できません:", error);
    return [];
  }
  const records: RecoveryRecord[] = [];
  for (const name of Array.isArray(names) ? names : []) {
    const text = typeof name === "string" ? await readState(name) : null;
    const record = text === null ? null : parseRecoveryRecord(text);
    if (record) records.push(record);
  }
  return records;
}

async function readOrNull(path: string) {
  try {
    return await readDocument(path);
  } catch {
    return null;
  }
}

// The tab for one entry, or null when its file cannot be read any more.
async function tabOf(entry: RestoreEntry): Promise<TabRecord | null> {
  if (entry.kind === "recovered") {
    const { record } = entry;
    const onDisk = record.path === null ? null : await readOrNull(record.path);
    return recoveredTab(record, onDisk && openedFileSnapshot(onDisk));
  }
  const opened = await readOrNull(entry.view.path);
  return opened && { ...tabFromOpenedFile(opened), id: entry.view.id };
}

// The editor state the tab comes back with: its text, and the caret where
// the session left it (clamped: the file may have shrunk meanwhile).
function cacheEditorState(tab: TabRecord, view: SessionTab | null): void {
  const state = createEditorState(tab.workingBody, onEditorTextChanged);
  const length = state.doc.length;
  const clamp = (n: number) => Math.max(0, Math.min(n, length));
  const selection = view ? EditorSelection.single(clamp(view.anchor), clamp(view.head)) : undefined;
  EditorStateCache.put(tab.id, selection ? state.update({ selection }).state : state);
}

function showActive(view: EditorViewRef, activeId: string | null, scrollTop: number): void {
  const tabs = TabStore.getState();
  const active = tabs.openTabs.find((t) => t.id === activeId) ?? tabs.openTabs[0];
  if (!active) return;
  tabs.setActiveTabId(active.id);
  loadTabIntoDocument(active);
  restoreEditorState(view, active);
  // The view lays out the new state first; only then can it scroll.
  const editor = view.current;
  if (editor && scrollTop > 0) requestAnimationFrame(() => (editor.scrollDOM.scrollTop = scrollTop));
}

export interface RestoreOutcome {
  recoveredIds: string[];
  missingPaths: string[];
}

export async function restoreTabs(view: EditorViewRef): Promise<RestoreOutcome> {
  const records = await readRecoveryRecords();
  const session = parseSessionRecord(await readState(SESSION_NAME));
  if (session.workspace !== null) await loadWorkspace(session.workspace).catch(() => undefined);
  const plan = planRestore(session, records);
  const outcome: RestoreOutcome = { recoveredIds: [], missingPaths: [] };
  let activeScroll = 0;
  for (const entry of plan.entries) {
    const tab = await tabOf(entry);
    if (tab === null) {
      if (entry.kind === "file") outcome.missingPaths.push(entry.view.path);
      continue;
    }
    if (entry.kind === "recovered") {
      adoptRecovery(tab.id);
      outcome.recoveredIds.push(tab.id);
    }
    cacheEditorState(tab, entry.view);
    if (entryId(entry) === plan.activeId) activeScroll = entry.view?.scrollTop ?? 0;
    TabStore.getState().addAndActivate(tab);
  }
  showActive(view, plan.activeId, activeScroll);
  return outcome;
}

// Tells what came back and what did not. The recovered tabs can be thrown
// away from the notice: `discard` closes them without saving.
export function announceRestore(outcome: RestoreOutcome, discard: (ids: string[]) => void): void {
  if (outcome.recoveredIds.length > 0) {
    showInfo(RECOVERED_NOTICE, { label: DISCARD_LABEL, run: () => discard(outcome.recoveredIds) });
  }
  for (const path of outcome.missingPaths) showError(MISSING_PREFIX + baseName(path));
}
