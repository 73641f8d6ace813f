// The workspace search as the sidebar shows it: the query and its options,
// the search the host is running (by its id), and the matches received so
// far, grouped by file in the order they came. A record of any other search
// than the current one is ignored: it was started before the last start or
// cancel and is no longer wanted.
import { createObservableStore } from "../../shared/observable_store";
import { isDoneRecord, type SearchMatchRecord, type SearchRecord } from "./search_records";

export interface SearchFileGroup {
  path: string;
  matches: SearchMatchRecord[];
}

export type SearchPhase = "idle" | "running" | "done" | "cancelled" | "failed";

export interface WorkspaceSearchState {
  query: string;
  matchCase: boolean;
  regex: boolean;
  phase: SearchPhase;
  // The search whose records are wanted; 0 before the first.
  searchId: number;
  groups: SearchFileGroup[];
  matchCount: number;
  filesSearched: number;
  truncated: boolean;
  // The host's error text for the last search, when it failed.
  error: string | null;
  // Raised to move the focus into the query field.
  focusRequest: number;
  setQuery(query: string): void;
  setMatchCase(on: boolean): void;
  setRegex(on: boolean): void;
  // A new search with a fresh id; earlier results are cleared.
  begin(): number;
  receive(record: SearchRecord): void;
  fail(searchId: number, error: string): void;
  markCancelled(): void;
  requestFocus(): void;
}

function withMatches(groups: SearchFileGroup[], matches: SearchMatchRecord[]): SearchFileGroup[] {
  const next = groups.slice();
  for (const match of matches) {
    const last = next[next.length - 1];
    if (last && last.path === match.path) {
      next[next.length - 1] = { path: last.path, matches: [...last.matches, match] };
    } else {
      next.push({ path: match.path, matches: [match] });
    }
  }
  return next;
}

export const WorkspaceSearchStore = createObservableStore<WorkspaceSearchState>((set, get) => ({
  query: "",
  matchCase: false,
  regex: false,
  phase: "idle",
  searchId: 0,
  groups: [],
  matchCount: 0,
  filesSearched: 0,
  truncated: false,
  error: null,
  focusRequest: 0,
  setQuery: (query) => set({ query }),
  setMatchCase: (matchCase) => set({ matchCase }),
  setRegex: (regex) => set({ regex }),
  begin: () => {
    const searchId = get().searchId + 1;
    set({ searchId, phase: "running", groups: [], matchCount: 0, filesSearched: 0, truncated: false, error: null });
    return searchId;
  },
  receive: (record) => {
    const state = get();
    if (record.searchId !== state.searchId || state.phase !== "running") return;
    if (!isDoneRecord(record)) {
      set({ groups: withMatches(state.groups, record.matches), matchCount: state.matchCount + record.matches.length });
      return;
    }
    if (record.error !== undefined) {
      set({ phase: "failed", error: record.error });
      return;
    }
    set({
      phase: record.cancelled ? "cancelled" : "done",
      filesSearched: record.filesSearched ?? 0,
      truncated: record.truncated ?? false,
    });
  },
  fail: (searchId, error) => {
    if (searchId === get().searchId) set({ phase: "failed", error });
  },
  markCancelled: () => {
    if (get().phase === "running") set({ phase: "cancelled" });
  },
  requestFocus: () => set((s) => ({ focusRequest: s.focusRequest + 1 })),
}));
