// Moving documents between the single editor view, DocumentStore and the tab
// records. Switching is two copies and a swap: capture the active document
// into its tab, load the target tab into DocumentStore, and put the target's
// editor state (cached, or fresh from its text) into the view.
import type { EditorState, Text } from "@codemirror/state";
import { createEditorState } from "../../editor/create_editor_state";
import { differsFrom } from "../../editor/unsaved_comparison";
import { refreshOutline } from "../../editor/outline";
import { restoreScrollSpot, scrollSpot } from "../../editor/view_scroll";
import type { DocumentFrontmatter, DocumentSnapshot, NewDocument, OpenedDocument } from "./document_snapshot";
import { takeSnapshot } from "./document_snapshot";
import { DocumentStore } from "./document_store";
import { EditorStateCache } from "./editor_state_cache";
import { dropLiveBody, noteLiveBody, workingBodyOf } from "./live_working_body";
import { currentText, type EditorViewRef } from "./editor_view_ref";
import { tabFields, tabForNewDocument, tabFromOpenedFile, tabSnapshot } from "./tab_records";
import { TabStore, type TabRecord } from "./tab_store";

export function loadTabIntoDocument(tab: TabRecord): void {
  // The working body is not copied: the tab's editor state carries it.
  DocumentStore.getState().load(tabSnapshot(tab));
}

export function captureActiveDocument(view: EditorViewRef): void {
  const { activeTabId, updateTab } = TabStore.getState();
  if (activeTabId === null) return;
  const doc = takeSnapshot(DocumentStore.getState());
  const text = currentText(view, doc.loadedBody);
  // A new document is recorded as dirty so the tab keeps its unsaved mark.
  const dirty = doc.isNew || doc.dirty || !text.eq(doc.loadedBody);
  updateTab(activeTabId, tabFields({ ...doc, dirty }, text));
  dropLiveBody(activeTabId);
  if (view.current) EditorStateCache.put(activeTabId, view.current.state, scrollSpot(view.current));
}

// The one road from the active document to its tab, taken once by every
// change that reaches DocumentStore while a tab is active: a keystroke, a
// frontmatter edit, a save. The tab bar's unsaved mark follows from it. The
// working body stays as it was unless one is given.
export function syncActiveTab(workingBody?: Text): void {
  const tab = TabStore.getState().getActive();
  if (!tab) return;
  const doc = takeSnapshot(DocumentStore.getState());
  TabStore.getState().updateTab(tab.id, tabFields(doc, workingBody ?? tab.workingBody));
  if (workingBody !== undefined) dropLiveBody(tab.id);
}

// Changes a tab's document wherever it lives: the active one in
// DocumentStore (and from there its record), any other in its record.
export function patchTabDocument(tabId: string, changes: Partial<DocumentSnapshot>, workingBody?: Text): void {
  const tabs = TabStore.getState();
  if (tabs.activeTabId === tabId) {
    DocumentStore.getState().patch(changes);
    syncActiveTab(workingBody);
    return;
  }
  const tab = tabs.openTabs.find((t) => t.id === tabId);
  if (!tab) return;
  tabs.updateTab(tabId, tabFields({ ...tabSnapshot(tab), ...changes }, workingBody ?? tab.workingBody));
}

// A keystroke: the unsaved mark from a comparison that costs what the edit
// costs, and the tab's body left in the editor (see live_working_body.ts).
export function onEditorTextChanged(state: EditorState): void {
  DocumentStore.getState().syncDirty(differsFrom(state, DocumentStore.getState().loadedBody));
  const tabId = TabStore.getState().activeTabId;
  if (tabId !== null) noteLiveBody(tabId, state.doc);
  syncActiveTab();
}

// The frontmatter form's edits.
export function editFrontmatter(frontmatter: DocumentFrontmatter): void {
  DocumentStore.getState().updateFrontmatter(frontmatter);
  syncActiveTab();
}

export function restoreEditorState(view: EditorViewRef, tab: TabRecord): void {
  const editor = view.current;
  if (!editor) return;
  editor.setState(EditorStateCache.get(tab.id) ?? createEditorState(workingBodyOf(tab), onEditorTextChanged));
  // A new state keeps the scroller where the last document left it.
  restoreScrollSpot(editor, EditorStateCache.scrollOf(tab.id));
  refreshOutline(editor);
}

export function switchTab(tabId: string, view: EditorViewRef): void {
  const tabs = TabStore.getState();
  if (tabs.activeTabId === tabId) return;
  const target = tabs.openTabs.find((t) => t.id === tabId);
  if (!target) return;
  captureActiveDocument(view);
  TabStore.getState().setActiveTabId(tabId);
  loadTabIntoDocument(target);
  restoreEditorState(view, target);
}

// A file that is already open, under this path or another one leading to
// the same file, only brings its tab forward: the tab's unsaved edits win
// over what was just read from disk.
export function openInTab(d: OpenedDocument, view: EditorViewRef): void {
  const tabs = TabStore.getState();
  const existing = tabs.findByPath(d.path) ?? tabs.findSameFile(d.stamp);
  if (existing) {
    switchTab(existing.id, view);
    return;
  }
  activateNewTab(tabFromOpenedFile(d), view);
}

export function openNewInTab(d: NewDocument, view: EditorViewRef): void {
  activateNewTab(tabForNewDocument(d), view);
}

function activateNewTab(tab: TabRecord, view: EditorViewRef): void {
  captureActiveDocument(view);
  TabStore.getState().addAndActivate(tab);
  loadTabIntoDocument(tab);
  restoreEditorState(view, tab);
}
