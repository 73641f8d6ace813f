// Opening files: through the open dialog, by path (start-up), or from the
// explorer's tree.
import { dirName } from "../../shared/paths";
import { NO_EDITOR_VIEW, type EditorViewRef } from "../tabs/editor_view_ref";
import { openInTab } from "../tabs/tab_operations";
import { pickMarkdownFile } from "./dialogs";
import { harvestCompletions } from "./harvest_completions";
import { readDocument } from "./read_document";
import { loadWorkspace } from "./workspace_actions";

export async function openFile(view: EditorViewRef): Promise<void> {
  const path = await pickMarkdownFile();
  if (path === null) return;
  await openPath(path, view);
}

// A file opened on its own makes its folder the workspace, even when it lies
// inside the folder already open: the user asked for this file's context.
export async function openPath(path: string, view: EditorViewRef): Promise<void> {
  await loadWorkspace(dirName(path));
  await openFileInTab(path, view);
}

// The file is read even when its tab is open (its stamp tells a second path
// to the same file); openInTab then only brings that tab forward. The harvest
// is not awaited: suggestions may arrive later.
export async function openFileInTab(path: string, view: EditorViewRef = NO_EDITOR_VIEW): Promise<void> {
  openInTab(await readDocument(path), view);
  void harvestCompletions(path);
}
