// Keeps the recovery copies in step with the tabs. Every change to the tabs
// (a keystroke reaches them once) only restarts a timer; when the user has
// paused for RECOVERY_DELAY_MS the copies are built and the ones that differ
// from what was last written go to the host, so typing never writes twice
// per keystroke. A tab that has nothing unsaved any more, or is gone, loses
// its copy.
import type { Text } from "@codemirror/state";
import { invoke } from "../../shared/host";
import { needsConfirmBeforeClose } from "../tabs/close_tab";
import { workingBodyOf } from "../tabs/live_working_body";
import { TabStore } from "../tabs/tab_store";
import { recoveryFieldsOf, recoveryName, recoveryRecordOf } from "../tabs/recovery_record";

export const RECOVERY_DELAY_MS = 2000;

// What each tab's copy was last written from, so an unchanged copy is not
// written again: the working body, an immutable editor text compared as an
// object (a long document is never made into a string only to find it
// unchanged), and the record's other fields as JSON. A body of null: a copy
// is on disk, what it holds is not known.
const written = new Map<string, { body: Text | null; fields: string }>();
let timer: ReturnType<typeof setTimeout> | null = null;

function logFailure(error: unknown): void {
  console.error("復元用の写しを書けません:", error);
}

export async function writeRecoveryNow(): Promise<void> {
  if (timer !== null) clearTimeout(timer);
  timer = null;
  const now = new Date();
  const keep = new Set<string>();
  for (const tab of TabStore.getState().openTabs) {
    if (!needsConfirmBeforeClose(tab)) continue;
    keep.add(tab.id);
    // The time alone changing is no reason to write.
    const from = { body: workingBodyOf(tab), fields: JSON.stringify(recoveryFieldsOf(tab)) };
    const last = written.get(tab.id);
    if (last?.body === from.body && last.fields === from.fields) continue;
    written.set(tab.id, from);
    const content = JSON.stringify(recoveryRecordOf(tab, now));
    await invoke("write_state", { name: recoveryName(tab.id), content }).catch(logFailure);
  }
  for (const id of [...written.keys()]) if (!keep.has(id)) await forgetRecovery(id);
}

export function scheduleRecovery(): void {
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => void writeRecoveryNow(), RECOVERY_DELAY_MS);
}

// Saved, or closed with its changes thrown away: the copy goes at once.
export async function forgetRecovery(tabId: string): Promise<void> {
  written.delete(tabId);
  await invoke("remove_state", { name: recoveryName(tabId) }).catch(logFailure);
}

export function forgetRecoveryOfActiveTab(): Promise<void> {
  const id = TabStore.getState().activeTabId;
  return id === null ? Promise.resolve() : forgetRecovery(id);
}

// A copy read back at start is already on disk under the same tab id.
export function adoptRecovery(tabId: string): void {
  written.set(tabId, { body: null, fields: "" });
}

export function bindRecoveryWriter(): () => void {
  const unsubscribe = TabStore.subscribe((s) => s.openTabs, scheduleRecovery);
  return () => {
    unsubscribe();
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}

// Tests start from nothing written.
export function resetRecoveryWriter(): void {
  written.clear();
  if (timer !== null) clearTimeout(timer);
  timer = null;
}
