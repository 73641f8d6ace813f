// Keeps "session.json" in step with the window: written a moment after the
// tabs, the active tab, the workspace or the caret change, and once more
// when the window is about to close. A record equal to the last one written
// is not written again.
import type { EditorState } from "@codemirror/state";
import { invoke } from "../../shared/host";
import { LayoutStore } from "../../workbench/layout_store";
import { EditorStateCache } from "../tabs/editor_state_cache";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { TabStore } from "../tabs/tab_store";
import { SESSION_NAME, type SessionRecord, type SessionTab } from "../tabs/session_record";

export const SESSION_DELAY_MS = 1000;

let lastWritten: string | null = null;
let timer: ReturnType<typeof setTimeout> | null = null;

function caretOf(state: EditorState | undefined): Pick<SessionTab, "anchor" | "head"> {
  const range = state?.selection.main;
  return { anchor: range?.anchor ?? 0, head: range?.head ?? 0 };
}

export function currentSession(view: EditorViewRef): SessionRecord {
  const { openTabs, activeTabId } = TabStore.getState();
  const tabs = openTabs.map((tab): SessionTab => {
    const active = tab.id === activeTabId && view.current !== null;
    const state = active ? view.current!.state : EditorStateCache.get(tab.id);
    const scrollTop = active ? view.current!.scrollDOM.scrollTop : (EditorStateCache.scrollOf(tab.id)?.scrollTop ?? 0);
    return { id: tab.id, path: tab.path, ...caretOf(state), scrollTop };
  });
  return { workspace: LayoutStore.getState().workspace?.rootPath ?? null, tabs, activeId: activeTabId };
}

export async function writeSessionNow(view: EditorViewRef): Promise<void> {
  if (timer !== null) clearTimeout(timer);
  timer = null;
  const content = JSON.stringify(currentSession(view));
  if (content === lastWritten) return;
  lastWritten = content;
  await invoke("write_state", { name: SESSION_NAME, content }).catch((error) => {
    lastWritten = null;
    console.error("セッションを書けません:", error);
  });
}

function schedule(view: EditorViewRef): void {
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => void writeSessionNow(view), SESSION_DELAY_MS);
}

// Starts after the start-up restore, so the restore's own steps do not
// write a half-built session over the one being read.
export function bindSessionWriter(view: EditorViewRef): () => void {
  const again = () => schedule(view);
  const unsubscribers = [
    TabStore.subscribe((s) => s.openTabs.map((t) => `${t.id}\n${t.path ?? ""}`).join("\n"), again),
    TabStore.subscribe((s) => s.activeTabId, again),
    LayoutStore.subscribe((s) => s.workspace?.rootPath ?? null, again),
  ];
  // Caret moves and scrolling reach no store; the document's events tell them.
  document.addEventListener("selectionchange", again);
  window.addEventListener("scroll", again, true);
  return () => {
    unsubscribers.forEach((u) => u());
    document.removeEventListener("selectionchange", again);
    window.removeEventListener("scroll", again, true);
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}

export function resetSessionWriter(): void {
  lastWritten = null;
  if (timer !== null) clearTimeout(timer);
  timer = null;
}
