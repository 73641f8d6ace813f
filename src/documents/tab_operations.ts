// Moving documents between the single editor view, DocumentStore and the tab
// records. Switching is two copies and a swap: capture the active document
// into its tab, load the target tab into DocumentStore, and put the target's
// editor state (cached, or fresh from its text) into the view.
import { createEditorState } from "../editor/create_editor_state";
import { refreshOutline } from "../editor/outline";
import { DocumentStore, type NewDocument, type OpenedDocument } from "./document_store";
import { EditorStateCache } from "./editor_state_cache";
import { currentText, type EditorViewRef } from "./editor_view_ref";
import { tabForNewDocument, tabFromOpenedFile } from "./tab_records";
import { TabStore, type TabRecord } from "./tab_store";

export function loadTabIntoDocument(tab: TabRecord): void {
  // The working body is not copied: the tab's editor state carries it.
  DocumentStore.getState().load({
    path: tab.path,
    displayName: tab.displayName,
    loadedBody: tab.savedBody,
    frontmatterText: tab.frontmatterText,
    frontmatter: tab.frontmatter,
    encoding: tab.encoding,
    eol: tab.eol,
    dirty: tab.dirty,
    fmDirty: tab.fmDirty,
    isNew: tab.isNew,
  });
}

export function captureActiveDocument(view: EditorViewRef): void {
  const { activeTabId, updateTab } = TabStore.getState();
  if (activeTabId === null) return;
  const doc = DocumentStore.getState();
  const text = currentText(view, doc.loadedBody);
  updateTab(activeTabId, {
    path: doc.path,
    displayName: doc.displayName,
    savedBody: doc.loadedBody,
    workingBody: text,
    frontmatterText: doc.frontmatterText,
    frontmatter: doc.frontmatter,
    encoding: doc.encoding,
    eol: doc.eol,
    // A new document is recorded as dirty so the tab keeps its unsaved mark.
    dirty: doc.isNew || doc.dirty || text !== doc.loadedBody,
    fmDirty: doc.fmDirty,
    isNew: doc.isNew,
  });
  if (view.current) EditorStateCache.put(activeTabId, view.current.state);
}

export function onEditorTextChanged(text: string): void {
  DocumentStore.getState().syncDirty(text);
  syncActiveTabFlags(text);
}

// Copies the document's flags into the active tab, so the tab bar's mark
// follows edits that only reach DocumentStore (the frontmatter panel).
export function syncActiveTabFlags(workingBody?: string): void {
  const { activeTabId, updateTab } = TabStore.getState();
  if (activeTabId === null) return;
  const doc = DocumentStore.getState();
  updateTab(activeTabId, {
    dirty: doc.dirty,
    fmDirty: doc.fmDirty,
    isNew: doc.isNew,
    frontmatter: doc.frontmatter,
    frontmatterText: doc.frontmatterText,
    ...(workingBody === undefined ? {} : { workingBody }),
  });
}

export function restoreEditorState(view: EditorViewRef, tab: TabRecord): void {
  const editor = view.current;
  if (!editor) return;
  editor.setState(EditorStateCache.get(tab.id) ?? createEditorState(tab.workingBody, onEditorTextChanged));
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

// A file that is already open only brings its tab forward: the tab's unsaved
// edits win over what was just read from disk.
export function openInTab(d: OpenedDocument, view: EditorViewRef): void {
  const existing = TabStore.getState().findByPath(d.path);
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

export function syncTabAfterSave(): void {
  const { activeTabId, updateTab } = TabStore.getState();
  if (activeTabId === null) return;
  const doc = DocumentStore.getState();
  updateTab(activeTabId, {
    path: doc.path,
    displayName: doc.displayName,
    frontmatterText: doc.frontmatterText,
    frontmatter: doc.frontmatter,
    encoding: doc.encoding,
    eol: doc.eol,
    dirty: doc.dirty,
    fmDirty: doc.fmDirty,
    isNew: doc.isNew,
    savedBody: doc.loadedBody,
    workingBody: doc.loadedBody,
  });
}
