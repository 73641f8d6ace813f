// Opening files: through the open dialog, by path (start-up), or from the
// explorer's tree.
import { dirName } from "../../shared/paths";
import type { OpenedDocument } from "../tabs/document_snapshot";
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
// The folder is listed while the file is read (the host runs both at once);
// the tab opens after the workspace is set, and not at all when either fails.
// A failed listing is the error reported, as when the two ran in turn.
// `reading`: the file's reading when it has begun already (at start-up).
export async function openPath(path: string, view: EditorViewRef, reading?: Promise<OpenedDocument>): Promise<void> {
  const listing = loadWorkspace(dirName(path));
  const read = reading ?? readDocument(path);
  read.catch(() => undefined);
  await listing;
  showOpenedFile(path, await read, view);
}

// The file is read even when its tab is open (its stamp tells a second path
// to the same file); openInTab then only brings that tab forward.
export async function openFileInTab(path: string, view: EditorViewRef = NO_EDITOR_VIEW): Promise<void> {
  showOpenedFile(path, await readDocument(path), view);
}

// The harvest is not awaited: suggestions may arrive later.
function showOpenedFile(path: string, opened: OpenedDocument, view: EditorViewRef): void {
  openInTab(opened, view);
  void harvestCompletions(path);
}
