// Opening files: through the open dialog, by path (start-up), or from the
// explorer's tree.
import { invoke, type ReadFileResult } from "../../shared/host";
import { baseName, dirName } from "../../shared/paths";
import { splitFrontmatter } from "../frontmatter/frontmatter";
import { NO_EDITOR_VIEW, type EditorViewRef } from "../tabs/editor_view_ref";
import { openInTab } from "../tabs/tab_operations";
import { pickMarkdownFile } from "./dialogs";
import { harvestCompletions } from "./harvest_completions";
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

// The file is read even when its tab is open; openInTab then only brings that
// tab forward. The harvest is not awaited: suggestions may arrive later.
export async function openFileInTab(path: string, view: EditorViewRef = NO_EDITOR_VIEW): Promise<void> {
  const { content, encoding, eol } = await invoke<ReadFileResult>("read_file", { path });
  const { frontmatter, body, frontmatterText } = splitFrontmatter(content);
  openInTab({ path, displayName: baseName(path), body, frontmatterText, frontmatter, encoding, eol }, view);
  void harvestCompletions(path);
}
