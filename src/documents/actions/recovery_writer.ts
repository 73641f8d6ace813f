// Keeps the recovery copies in step with the tabs. Every change to the tabs
// (a keystroke reaches them once) only restarts a timer; when the user has
// paused for RECOVERY_DELAY_MS the copies are built and the ones that differ
// from what was last written go to the host, so typing never writes twice
// per keystroke. A tab that has nothing unsaved any more, or is gone, loses
// its copy.
import { invoke } from "../../shared/host";
import { needsConfirmBeforeClose } from "../tabs/close_tab";
import { TabStore } from "../tabs/tab_store";
import { recoveryName, recoveryRecordOf } from "../tabs/recovery_record";

export const RECOVERY_DELAY_MS = 2000;

// The last text written for each tab id, so an unchanged copy is not
// written again.
const written = new Map<string, string>();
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
    const record = recoveryRecordOf(tab, now);
    // The time alone changing is no reason to write.
    const key = JSON.stringify({ ...record, savedAt: "" });
    if (written.get(tab.id) === key) continue;
    written.set(tab.id, key);
    await invoke("write_state", { name: recoveryName(tab.id), content: JSON.stringify(record) }).catch(logFailure);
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
  written.set(tabId, "");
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
