// What the window looked like when it was last used: the workspace folder,
// the open tabs in order with their caret and scroll, and the active one.
// Kept in the state folder as "session.json"; read once at start.
import type { RecoveryRecord } from "./recovery_record";

export const SESSION_NAME = "session.json";

export interface SessionTab {
  id: string;
  // null for a new document, which only a recovery copy can bring back.
  path: string | null;
  anchor: number;
  head: number;
  scrollTop: number;
}

export interface SessionRecord {
  workspace: string | null;
  tabs: SessionTab[];
  activeId: string | null;
}

export const EMPTY_SESSION: SessionRecord = { workspace: null, tabs: [], activeId: null };

function isSessionTab(value: unknown): value is SessionTab {
  const t = value as Partial<SessionTab> | null;
  return (
    typeof t === "object" &&
    t !== null &&
    typeof t.id === "string" &&
    (t.path === null || typeof t.path === "string") &&
    typeof t.anchor === "number" &&
    typeof t.head === "number" &&
    typeof t.scrollTop === "number"
  );
}

// Whatever is unreadable counts as no session: the window starts empty.
export function parseSessionRecord(json: string | null): SessionRecord {
  if (json === null) return EMPTY_SESSION;
  try {
    const value = JSON.parse(json) as Partial<SessionRecord>;
    return {
      workspace: typeof value.workspace === "string" ? value.workspace : null,
      tabs: Array.isArray(value.tabs) ? value.tabs.filter(isSessionTab) : [],
      activeId: typeof value.activeId === "string" ? value.activeId : null,
    };
  } catch {
    return EMPTY_SESSION;
  }
}

export type RestoreEntry =
  | { kind: "recovered"; record: RecoveryRecord; view: SessionTab | null }
  | { kind: "file"; view: SessionTab & { path: string } };

export interface RestorePlan {
  entries: RestoreEntry[];
  activeId: string | null;
}

// Recovered work and the session's tabs, merged: a tab both list comes back
// once, in the session's place, with the unsaved text. Recovered tabs the
// session does not know (it was written before they began) follow in the
// order of their records.
export function planRestore(session: SessionRecord, recovered: RecoveryRecord[]): RestorePlan {
  const left = [...recovered];
  const entries: RestoreEntry[] = [];
  for (const tab of session.tabs) {
    const index = left.findIndex((r) => r.tabId === tab.id || (r.path !== null && r.path === tab.path));
    if (index >= 0) entries.push({ kind: "recovered", record: left.splice(index, 1)[0], view: tab });
    else if (tab.path !== null) entries.push({ kind: "file", view: { ...tab, path: tab.path } });
  }
  for (const record of left) entries.push({ kind: "recovered", record, view: null });
  const active = entries.find((e) => e.view !== null && e.view.id === session.activeId) ?? entries[0];
  return { entries, activeId: active ? entryId(active) : null };
}

// The tab id an entry comes back under: a recovered tab keeps its record's,
// so its copy in the state folder stays its own.
export function entryId(entry: RestoreEntry): string {
  return entry.kind === "recovered" ? entry.record.tabId : entry.view.id;
}
