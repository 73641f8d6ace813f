// What the search tab does: starts and cancels the host's workspace search,
// takes the records the host pushes (window.__veloraSearchResults), and opens
// a match in its tab with the match selected.
import { EditorSelection } from "@codemirror/state";
import { openFileInTab } from "../../documents/actions/open_actions";
import { DocumentStore } from "../../documents/tabs/document_store";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { jumpTo } from "../../editor/scroll_jump";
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

function lineFeedsIn(text: string): number {
  let count = 0;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) count += 1;
  return count;
}

// Opens the file (or brings its tab forward) and selects the match. The
// host counts the file's lines; the editor shows the body below the
// frontmatter block, so the block's lines are taken off (a match inside the
// block only opens the file: the block is the form above the editor). The
// file may have changed since it was searched: the line and the columns are
// kept inside the text as it is now.
export async function openSearchMatch(match: SearchMatchRecord, view: EditorViewRef): Promise<void> {
  await openFileInTab(match.path, view);
  const editor = view.current;
  if (!editor) return;
  const bodyLine = match.line - lineFeedsIn(DocumentStore.getState().frontmatterText);
  if (bodyLine < 1) return;
  const doc = editor.state.doc;
  const line = doc.line(Math.min(bodyLine, doc.lines));
  const from = Math.min(line.from + match.column, line.to);
  const to = Math.min(line.from + match.columnEnd, line.to);
  jumpTo(editor, EditorSelection.range(from, to), { y: "center" });
  editor.focus();
}

// Ctrl+Shift+F: the left sidebar, open on the search tab, with the focus in
// the query field.
export function showWorkspaceSearch(): void {
  LayoutStore.getState().showLeftPanel("search");
  SettingsStore.getState().setLeftSidebarOpen(true);
  WorkspaceSearchStore.getState().requestFocus();
}
