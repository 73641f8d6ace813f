// Putting a file's new content into its open tab as one ordinary, undoable
// edit: only the part that differs is replaced, so the caret and the scroll
// position stay where they were (a caret inside the replaced part moves to
// its edge). Undo brings the previous text back and, with it, the unsaved
// mark, since that text no longer matches the file.
import { isolateHistory } from "@codemirror/commands";
import { Transaction, type EditorState, type Text } from "@codemirror/state";
import { baseAfterwards } from "../../editor/unsaved_comparison";
import { openedFileSnapshot, type OpenedDocument } from "../tabs/document_snapshot";
import { EditorStateCache } from "../tabs/editor_state_cache";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { patchTabDocument } from "../tabs/tab_operations";
import { TabStore } from "../tabs/tab_store";
import { textReplacement } from "./text_replacement";

// What the reload dispatches: its own undo step, never merged with typing.
// The text it leaves is the file's, so the unsaved comparison starts again
// from it.
function reloadSpec(state: EditorState, body: Text) {
  const change = textReplacement(state.doc.toString(), body.toString());
  return {
    changes: change ?? [],
    effects: baseAfterwards(),
    annotations: [isolateHistory.of("full"), Transaction.userEvent.of("reload")],
  };
}

export function reloadTab(tabId: string, d: OpenedDocument, view: EditorViewRef): void {
  const tabs = TabStore.getState();
  const tab = tabs.openTabs.find((t) => t.id === tabId);
  if (!tab) return;
  // The baseline first: the edit below then finds the text equal to it and
  // clears the unsaved mark through the usual road.
  patchTabDocument(tabId, openedFileSnapshot(d), d.body);
  if (tabs.activeTabId === tabId && view.current) {
    const editor = view.current;
    editor.dispatch({ ...reloadSpec(editor.state, d.body), scrollIntoView: false });
    return;
  }
  const cached = EditorStateCache.get(tabId);
  if (cached) EditorStateCache.put(tabId, cached.update(reloadSpec(cached, d.body)).state);
}
