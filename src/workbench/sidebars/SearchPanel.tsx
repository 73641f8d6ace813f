// The search tab of the left sidebar: the query with its two options, a
// status line, and the matches grouped by file. Enter starts a search (never
// while an input method is composing); a click on a match opens it.
import { useEffect, useRef } from "react";
import { isComposingKey } from "../../shared/ime";
import { useStoreFields, useStoreValue } from "../../shared/observable_store";
import { LayoutStore } from "../layout_store";
import type { SearchMatchRecord } from "../search/search_records";
import { cancelWorkspaceSearch, startWorkspaceSearch } from "../search/workspace_search_actions";
import { WorkspaceSearchStore, type WorkspaceSearchState } from "../search/workspace_search_store";
import { SearchResultGroup } from "./SearchResultGroup";

export interface SearchPanelProps {
  onOpenMatch: (match: SearchMatchRecord) => void;
}

const NUMBER = new Intl.NumberFormat("ja-JP");

function statusText(s: Pick<WorkspaceSearchState, "phase" | "matchCount" | "groups" | "truncated" | "error">): string {
  const found = `${NUMBER.format(s.matchCount)} 件（${NUMBER.format(s.groups.length)} ファイル）`;
  switch (s.phase) {
    case "idle":
      return "";
    case "running":
      return `検索中… ${found}`;
    case "cancelled":
      return `中止しました: ${found}`;
    case "failed":
      return `検索できません: ${s.error ?? ""}`;
    case "done":
      if (s.matchCount === 0) return "一致する箇所はありません。";
      return s.truncated ? `${found}: 上限に達したため以降は省略しました` : found;
  }
}

function SearchOption({ label, checked, onChange }: { label: string; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className="search-option">
      <input type="checkbox" checked={checked} onChange={(e) => onChange(e.target.checked)} />
      <span>{label}</span>
    </label>
  );
}

function SearchStatus() {
  const status = useStoreFields(WorkspaceSearchStore, (s) => ({
    phase: s.phase,
    matchCount: s.matchCount,
    groups: s.groups,
    truncated: s.truncated,
    error: s.error,
  }));
  if (status.phase === "idle") return null;
  return (
    <div className={status.phase === "failed" ? "search-status failed" : "search-status"} role="status">
      <span className="search-status-text">{statusText(status)}</span>
      {status.phase === "running" && (
        <button type="button" className="search-cancel" onClick={() => void cancelWorkspaceSearch()}>
          中止
        </button>
      )}
    </div>
  );
}

export function SearchPanel({ onOpenMatch }: SearchPanelProps) {
  const rootPath = useStoreValue(LayoutStore, (s) => s.workspace?.rootPath ?? null);
  const search = useStoreFields(WorkspaceSearchStore, (s) => ({
    query: s.query,
    matchCase: s.matchCase,
    regex: s.regex,
    groups: s.groups,
    focusRequest: s.focusRequest,
  }));
  const field = useRef<HTMLInputElement>(null);
  const store = WorkspaceSearchStore.getState();

  useEffect(() => {
    if (search.focusRequest > 0) field.current?.focus();
  }, [search.focusRequest]);

  if (rootPath === null) {
    return (
      <div className="sidebar-empty">
        <p>フォルダを開くと、その中のファイルを検索できます。</p>
      </div>
    );
  }
  // A changed option applies to the query at once, as a new search.
  const setOption = (set: (on: boolean) => void) => (on: boolean) => {
    set(on);
    void startWorkspaceSearch();
  };
  return (
    <div className="search-panel">
      <div className="search-form">
        <input
          ref={field}
          className="search-query"
          type="search"
          placeholder="ワークスペースを検索"
          aria-label="検索する文字列"
          value={search.query}
          spellCheck={false}
          onChange={(e) => store.setQuery(e.target.value)}
          onKeyDown={(e) => {
            if (e.key !== "Enter" || isComposingKey(e)) return;
            e.preventDefault();
            void startWorkspaceSearch();
          }}
        />
        <div className="search-options">
          <SearchOption label="大文字と小文字を区別" checked={search.matchCase} onChange={setOption(store.setMatchCase)} />
          <SearchOption label="正規表現" checked={search.regex} onChange={setOption(store.setRegex)} />
        </div>
      </div>
      <SearchStatus />
      <div className="sidebar-scroll">
        <ul className="search-results">
          {search.groups.map((group) => (
            <SearchResultGroup key={group.path} group={group} rootPath={rootPath} onOpenMatch={onOpenMatch} />
          ))}
        </ul>
      </div>
    </div>
  );
}
