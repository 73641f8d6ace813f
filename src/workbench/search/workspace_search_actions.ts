// What the search tab does: starts and cancels the host's workspace search,
// takes the records the host pushes (window.__veloraSearchResults), and opens
// a match in its tab with the match selected.
import { EditorSelection } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { openFileInTab } from "../../documents/actions/open_actions";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { SettingsStore } from "../../editor/settings_store";
import { invoke } from "../../shared/host";
import { LayoutStore } from "../layout_store";
import type { SearchMatchRecord, SearchRecord } from "./search_records";
import { WorkspaceSearchStore } from "./workspace_search_store";

declare global {
  interface Window {
    __veloraSearchResults?: (record: SearchRecord) => void;
  }
}

// Starts a search for the query as it stands, in the open folder. The host
// answers at once; the matches arrive as records. An empty query or no
// folder searches nothing.
export async function startWorkspaceSearch(): Promise<void> {
  const store = WorkspaceSearchStore.getState();
  const rootPath = LayoutStore.getState().workspace?.rootPath;
  if (!rootPath || store.query === "") return;
  const searchId = store.begin();
  try {
    await invoke("search_workspace", {
      rootPath,
      query: store.query,
      regex: store.regex,
      matchCase: store.matchCase,
      searchId,
    });
  } catch (error) {
    WorkspaceSearchStore.getState().fail(searchId, String(error));
  }
}

// Records the host had already sent are ignored from here on (the store
// checks the id); the host drops the ones it has not sent yet.
export async function cancelWorkspaceSearch(): Promise<void> {
  const { searchId, phase, markCancelled } = WorkspaceSearchStore.getState();
  if (phase !== "running") return;
  markCancelled();
  await invoke("cancel_search", { searchId }).catch((error) => console.error("検索を中止できません:", error));
}

export function bindSearchResults(): () => void {
  const receive = (record: SearchRecord) => WorkspaceSearchStore.getState().receive(record);
  window.__veloraSearchResults = receive;
  return () => {
    if (window.__veloraSearchResults === receive) delete window.__veloraSearchResults;
  };
}

// Opens the file (or brings its tab forward) and selects the match. The
// file may have changed since it was searched: the line and the columns are
// kept inside the text as it is now.
export async function openSearchMatch(match: SearchMatchRecord, view: EditorViewRef): Promise<void> {
  await openFileInTab(match.path, view);
  const editor = view.current;
  if (!editor) return;
  const doc = editor.state.doc;
  const line = doc.line(Math.min(Math.max(1, match.line), doc.lines));
  const from = Math.min(line.from + match.column, line.to);
  const to = Math.min(line.from + match.columnEnd, line.to);
  editor.dispatch({
    selection: EditorSelection.single(from, to),
    effects: EditorView.scrollIntoView(from, { y: "center" }),
  });
  editor.focus();
}

// Ctrl+Shift+F: the left sidebar, open on the search tab, with the focus in
// the query field.
export function showWorkspaceSearch(): void {
  LayoutStore.getState().showLeftPanel("search");
  SettingsStore.getState().setLeftSidebarOpen(true);
  WorkspaceSearchStore.getState().requestFocus();
}
