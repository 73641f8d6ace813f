// The open workspace folder: choosing one, loading its listing, and telling
// whether a path lies inside it.
import { invoke, type WorkspaceNode } from "../../shared/host";
import { LayoutStore } from "../../workbench/layout_store";
import { pickFolder } from "./dialogs";

// Lists the folder and makes it the workspace. A failed listing leaves the
// previous workspace in place.
export async function loadWorkspace(rootPath: string): Promise<void> {
  const fileTree = await invoke<WorkspaceNode>("list_workspace", { rootPath });
  LayoutStore.getState().setWorkspace({ rootPath, fileTree, loadedAt: Date.now() });
}

// Tabs, the active document and the suggestion lists stay as they are.
export async function openFolder(): Promise<void> {
  const folder = await pickFolder();
  if (folder === null) return;
  await loadWorkspace(folder);
}

export async function refreshWorkspace(): Promise<void> {
  const workspace = LayoutStore.getState().workspace;
  if (!workspace) return;
  await loadWorkspace(workspace.rootPath);
}

// True when the path names something in the folder or any folder below it.
// The folder must be followed by a separator, so "notes2/a.md" is not inside
// "notes". Paths are compared as texts: no case folding, no normalisation.
export function isInsideFolder(path: string, folder: string): boolean {
  const root = folder.replace(/[\\/]+$/, "");
  if (!path.startsWith(root)) return false;
  const separator = path.charAt(root.length);
  return (separator === "/" || separator === "\\") && path.length > root.length + 1;
}

export function isInsideWorkspace(path: string): boolean {
  const workspace = LayoutStore.getState().workspace;
  return workspace !== null && isInsideFolder(path, workspace.rootPath);
}
