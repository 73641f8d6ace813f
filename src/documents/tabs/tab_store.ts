// The open tabs, in the order they were opened, and which one is active.
// Records are values: every change to a tab puts a new record in its place.
import type { Text } from "@codemirror/state";
import { createObservableStore } from "../../shared/observable_store";
import type { FileStamp } from "../../shared/host";
import { sameFile } from "./file_stamp";
import type { DocumentSnapshot } from "./document_snapshot";

// A tab's document snapshot (tab_records.ts converts), under its own id.
export interface TabRecord extends Omit<DocumentSnapshot, "loadedBody"> {
  id: string;
  // The document's loadedBody: the baseline for the tab's own dirty test.
  savedBody: Text;
  // The editor's text for this tab as last captured.
  workingBody: Text;
}

export type TabChanges = Partial<Omit<TabRecord, "id">>;

export interface TabState {
  openTabs: TabRecord[];
  activeTabId: string | null;
  addAndActivate(tab: TabRecord): void;
  setActiveTabId(id: string | null): void;
  updateTab(id: string, changes: TabChanges): void;
  removeTab(id: string): void;
  findByPath(path: string): TabRecord | null;
  // The tab whose file is this one (same device and inode), by any path.
  findSameFile(stamp: FileStamp | null): TabRecord | null;
  getActive(): TabRecord | null;
  reset(): void;
}

// After closing the active tab the one now standing in its place (its right
// neighbour) takes over; closing the last tab hands over to the new last one.
function activeAfterRemoval(tabs: TabRecord[], removedIndex: number): string | null {
  if (tabs.length === 0) return null;
  return tabs[Math.min(removedIndex, tabs.length - 1)].id;
}

export const TabStore = createObservableStore<TabState>((set, get) => ({
  openTabs: [],
  activeTabId: null,
  addAndActivate: (tab) => set((s) => ({ openTabs: [...s.openTabs, tab], activeTabId: tab.id })),
  setActiveTabId: (id) => set({ activeTabId: id }),
  updateTab: (id, changes) => {
    const { openTabs } = get();
    if (!openTabs.some((t) => t.id === id)) return;
    set({ openTabs: openTabs.map((t) => (t.id === id ? { ...t, ...changes, id } : t)) });
  },
  removeTab: (id) => {
    const { openTabs, activeTabId } = get();
    const index = openTabs.findIndex((t) => t.id === id);
    if (index < 0) return;
    const remaining = openTabs.filter((t) => t.id !== id);
    const nextActive = activeTabId === id ? activeAfterRemoval(remaining, index) : activeTabId;
    set({ openTabs: remaining, activeTabId: nextActive });
  },
  // Exact text comparison: the same file under another spelling is another tab.
  findByPath: (path) => get().openTabs.find((t) => t.path === path) ?? null,
  findSameFile: (stamp) => get().openTabs.find((t) => sameFile(t.stamp, stamp)) ?? null,
  getActive: () => {
    const { openTabs, activeTabId } = get();
    return openTabs.find((t) => t.id === activeTabId) ?? null;
  },
  reset: () => set({ openTabs: [], activeTabId: null }),
}));
