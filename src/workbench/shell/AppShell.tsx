// The whole content of the main window: toolbar, the main row (explorer,
// editor column, outline), status bar and the dialog layer. It holds no
// document logic: every button, key and dialog calls a shell action.
import type { Text } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import { useCallback, useEffect, useRef, useState, type MutableRefObject } from "react";
import { DocumentStore, hasDocument, hasUnsavedChanges } from "../../documents/tabs/document_store";
import { TabStore } from "../../documents/tabs/tab_store";
import { EditorHost } from "../../editor/EditorHost";
import type { OutlineItem } from "../../editor/outline/outline_store";
import { useStoreFields, useStoreValue } from "../../shared/observable_store";
import { NoticeStack } from "../bars/NoticeStack";
import { OutsideChangeBar } from "../bars/OutsideChangeBar";
import { StatusBar } from "../bars/StatusBar";
import { TabBar } from "../bars/TabBar";
import { Toolbar } from "../bars/Toolbar";
import { ZoomIndicator } from "../bars/ZoomIndicator";
import { FrontmatterPanel } from "../frontmatter_panel/FrontmatterPanel";
import { LayoutStore, resolveTheme } from "../layout_store";
import { ExplorerSidebar } from "../sidebars/ExplorerSidebar";
import { OutlineSidebar } from "../sidebars/OutlineSidebar";
import { ShellDialogs } from "./ShellDialogs";
import { SAMPLE_DOCUMENT } from "./sample_document";
import { createShellActions, type ShellActions } from "./shell_actions";
import { startShell } from "./shell_startup";
import { createShellUiStore, type ShellUiStore } from "./shell_ui_store";

// The key that tells the editor host when to show a different document.
// While a tab is active the tab operations swap editor states themselves; with
// no tab the sample document is keyed by the load counter, so closing the last
// tab (which raises it) brings the sample back fresh. Until the start-up
// restore is done the editor holds an empty text of its own: the sample is
// built and drawn only when nothing else comes back.
function editorDocKey(activeTabId: string | null, loadSeq: number, restoring: boolean): string {
  return activeTabId ?? (restoring ? "restoring" : `sample#${loadSeq}`);
}

function editorText(hasDocument: boolean, loadedBody: Text, restoring: boolean): Text | string {
  if (hasDocument) return loadedBody;
  return restoring ? "" : SAMPLE_DOCUMENT;
}

interface Shell {
  ui: ShellUiStore;
  actions: ShellActions;
}

export interface AppShellProps {
  // The reference to the window's one editor view; the entry shares it with
  // automated checks. The shell makes its own when none is given.
  viewRef?: MutableRefObject<EditorView | null>;
}

export function AppShell(props: AppShellProps) {
  const ownViewRef = useRef<EditorView | null>(null);
  const viewRef = props.viewRef ?? ownViewRef;
  const [{ ui, actions }] = useState<Shell>(() => {
    const store = createShellUiStore();
    return { ui: store, actions: createShellActions(viewRef, store) };
  });
  useEffect(() => startShell(viewRef, actions, ui), [viewRef, actions, ui]);
  // One function for the life of the shell, so the outline's entries can skip
  // drawing again when only the caret's heading changed.
  const jumpToOutlineItem = useCallback((item: OutlineItem) => actions.jumpToHeading(item.from), [actions]);

  const doc = useStoreFields(DocumentStore, (s) => ({
    hasDocument: hasDocument(s),
    unsaved: hasUnsavedChanges(s),
    displayName: s.displayName,
    loadedBody: s.loadedBody,
    loadSeq: s.loadSeq,
  }));
  const activeTabId = useStoreValue(TabStore, (s) => s.activeTabId);
  const restoring = useStoreValue(ui, (s) => s.restoring);
  const layout = useStoreFields(LayoutStore, (s) => ({
    left: s.leftSidebarOpen,
    right: s.rightSidebarOpen,
    dark: resolveTheme(s.theme) === "dark",
  }));
  const setUi = ui.getState().set;

  return (
    <div className="app-shell">
      <Toolbar
        onOpenWorkspace={actions.openFolder}
        onOpenFile={actions.openFile}
        onNewFile={actions.openNewFileChooser}
        onSave={() => void actions.saveWithConfirm()}
        onSaveAs={() => void actions.saveAs()}
        onOpenSettings={() => setUi({ settingsOpen: true })}
        onOpenHelp={() => setUi({ helpOpen: true })}
        canSave={doc.unsaved}
        canSaveAs={doc.hasDocument}
        docName={doc.hasDocument ? doc.displayName : null}
        dirty={doc.unsaved}
      />
      <div className="app-main">
        {layout.left && (
          <ExplorerSidebar
            onOpenWorkspace={actions.openFolder}
            onOpenFile={actions.openTreeFile}
            onOpenMatch={actions.openSearchMatch}
          />
        )}
        <div className="editor-column">
          <TabBar onSelect={actions.selectTab} onClose={actions.requestCloseTab} />
          <OutsideChangeBar onReload={actions.takeDiskVersion} onKeep={actions.keepEditing} />
          <FrontmatterPanel onTabToBody={actions.focusEditor} />
          <EditorHost
            docKey={editorDocKey(activeTabId, doc.loadSeq, restoring)}
            value={editorText(doc.hasDocument, doc.loadedBody, restoring)}
            viewRef={viewRef}
            onChange={actions.editorChanged}
            tabManaged={activeTabId !== null}
            dark={layout.dark}
          />
        </div>
        {layout.right && <OutlineSidebar onJump={jumpToOutlineItem} />}
      </div>
      <StatusBar />
      <NoticeStack />
      <ZoomIndicator />
      <ShellDialogs ui={ui} actions={actions} />
    </div>
  );
}
