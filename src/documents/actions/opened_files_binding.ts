// Files the host hands over while the window is open (a second start of the
// program, a file manager's "open with", extra files on the command line):
// window.__veloraOpenFiles opens each as a tab, in order, like the open
// dialog does. Paths that came before the binding (the host pushes them
// once the page has loaded; the restore may still be running) wait in
// window.__veloraHeldOpenFiles. A folder dropped on the window comes the
// same way through window.__veloraOpenFolder and becomes the workspace, as
// the folder dialog's answer does.
import { showError } from "../../shared/notice_store";
import { baseName } from "../../shared/paths";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { openPath } from "./open_actions";
import { loadWorkspace } from "./workspace_actions";

declare global {
  interface Window {
    __veloraOpenFiles?: (paths: string[]) => void;
    __veloraHeldOpenFiles?: string[];
    __veloraOpenFolder?: (path: string) => void;
    __veloraHeldOpenFolder?: string;
  }
}

const MARKDOWN_NAME = /\.md$/i;

// What the user is told about a path that did not open: it names the file.
export function openFailureText(path: string, error: unknown): string {
  const name = baseName(path);
  if (!MARKDOWN_NAME.test(path)) return `開けませんでした: ${name}（Markdown ファイルではありません）`;
  if (String(error).startsWith("path not found")) return `見つかりません: ${name}`;
  return `開けませんでした: ${name}`;
}

async function openEach(paths: string[], view: EditorViewRef): Promise<void> {
  for (const path of paths) {
    if (typeof path !== "string") continue;
    try {
      if (!MARKDOWN_NAME.test(path)) throw new Error("not a Markdown file");
      await openPath(path, view);
    } catch (error) {
      showError(openFailureText(path, error));
    }
  }
}

async function openFolder(path: string): Promise<void> {
  try {
    await loadWorkspace(path);
  } catch (error) {
    console.error("フォルダを開けません:", error);
    showError(`フォルダを開けませんでした: ${baseName(path)}`);
  }
}

export function bindOpenedFiles(view: EditorViewRef): () => void {
  // One chain: files and folders handed over in quick succession open in
  // the order they came (a file's folder would otherwise replace a dropped
  // folder as the workspace).
  let queue = Promise.resolve();
  const open = (paths: string[]) => {
    if (!Array.isArray(paths)) return;
    queue = queue.then(() => openEach(paths, view));
  };
  const openAsWorkspace = (path: string) => {
    if (typeof path !== "string") return;
    queue = queue.then(() => openFolder(path));
  };
  window.__veloraOpenFiles = open;
  window.__veloraOpenFolder = openAsWorkspace;
  const held = window.__veloraHeldOpenFiles ?? [];
  const heldFolder = window.__veloraHeldOpenFolder;
  delete window.__veloraHeldOpenFiles;
  delete window.__veloraHeldOpenFolder;
  if (held.length > 0) open(held);
  if (heldFolder !== undefined) openAsWorkspace(heldFolder);
  return () => {
    if (window.__veloraOpenFiles === open) delete window.__veloraOpenFiles;
    if (window.__veloraOpenFolder === openAsWorkspace) delete window.__veloraOpenFolder;
  };
}
