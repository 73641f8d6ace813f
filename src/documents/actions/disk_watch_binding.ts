// Connects the disk checks to their causes: the host's watcher reports
// (window.__veloraFilesChanged), the window coming back into focus, and the
// set of open files, which the host is told to watch whenever it changes.
import { invoke } from "../../shared/host";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { TabStore } from "../tabs/tab_store";
import { checkOpenFiles } from "./disk_check";

declare global {
  interface Window {
    __veloraFilesChanged?: (paths: string[]) => void;
  }
}

function openFilePaths(): string[] {
  const paths = TabStore.getState().openTabs.flatMap((t) => (t.path === null ? [] : [t.path]));
  return [...new Set(paths)].sort();
}

function watch(key: string): void {
  const paths = key === "" ? [] : key.split("\n");
  invoke("watch_files", { paths }).catch((error) => console.error("ファイルを監視できません:", error));
}

export function bindDiskWatch(view: EditorViewRef): () => void {
  const changed = (paths: string[]) => void checkOpenFiles(view, Array.isArray(paths) ? paths : undefined);
  window.__veloraFilesChanged = changed;
  const onFocus = () => void checkOpenFiles(view);
  const onVisible = () => {
    if (document.visibilityState === "visible") onFocus();
  };
  window.addEventListener("focus", onFocus);
  document.addEventListener("visibilitychange", onVisible);
  const key = () => openFilePaths().join("\n");
  const unsubscribe = TabStore.subscribe(key, watch);
  watch(key());
  return () => {
    if (window.__veloraFilesChanged === changed) delete window.__veloraFilesChanged;
    window.removeEventListener("focus", onFocus);
    document.removeEventListener("visibilitychange", onVisible);
    unsubscribe();
  };
}
