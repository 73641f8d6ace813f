// Everything the shell's buttons, keys and dialogs do, bound to the shell's
// editor reference and its interface state. File actions that fail are
// logged and shown as a notice; the stores keep whatever state the action
// had reached.
import { openFind } from "../../editor/find/find_and_replace";
import { goToLine } from "../../editor/find/go_to_line";
import { newKnowledgeDocument, newPlainDocument } from "../../documents/actions/new_documents";
import { openFile, openFileInTab } from "../../documents/actions/open_actions";
import { save, saveAs, type SaveOptions, type SaveResult } from "../../documents/actions/save_actions";
import { keepEditing, takeDiskVersion } from "../../documents/actions/outside_change_actions";
import { forgetRecovery } from "../../documents/actions/recovery_writer";
import { writeSessionNow } from "../../documents/actions/session_writer";
import { openFolder } from "../../documents/actions/workspace_actions";
import { closeTab, needsConfirmBeforeClose } from "../../documents/tabs/close_tab";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { captureActiveDocument, onEditorTextChanged, switchTab } from "../../documents/tabs/tab_operations";
import { TabStore } from "../../documents/tabs/tab_store";
import { jumpToHeading } from "../../editor/outline";
import type { SearchMatchRecord } from "../search/search_records";
import { openSearchMatch } from "../search/workspace_search_actions";
import { FAILURE_PREFIX, logFailure } from "./failure_log";
import type { SaveQuestion, ShellUiStore } from "./shell_ui_store";

const CANCELLED: SaveResult = { status: "cancelled" };

function isSaveQuestion(result: SaveResult): result is SaveQuestion {
  return (
    result.status === "needs-overwrite-confirm" ||
    result.status === "needs-invalid-bytes-confirm" ||
    result.status === "needs-utf8-confirm"
  );
}

// What answering yes to each question agrees to.
const CONSENT_FOR: Record<SaveQuestion["status"], SaveOptions> = {
  "needs-overwrite-confirm": { confirmedOverwrite: true },
  "needs-invalid-bytes-confirm": { confirmedInvalidBytes: true },
  "needs-utf8-confirm": { confirmedUtf8: true },
};

export type ShellActions = ReturnType<typeof createShellActions>;

export function createShellActions(view: EditorViewRef, ui: ShellUiStore) {
  const setUi = ui.getState().set;
  // Set once the user chose to close the window without saving, so the
  // host's next close request is let through.
  let windowCloseConfirmed = false;

  // A save may ask several questions in turn; each answer is kept so the
  // next attempt does not ask it again. A finished or failed save forgets them.
  async function saveWithConfirm(options: SaveOptions = {}): Promise<SaveResult> {
    setUi({ saveConsent: options });
    try {
      const result = await save(view, options);
      if (result.status === "needs-extra-keys-confirm") setUi({ pendingExtraKeys: result.extraKeys });
      else if (isSaveQuestion(result)) setUi({ pendingSaveQuestion: result });
      else setUi({ saveConsent: {} });
      return result;
    } catch (error) {
      setUi({ saveConsent: {} });
      logFailure(FAILURE_PREFIX.save, error);
      return CANCELLED;
    }
  }

  function continueSave(agreed: SaveOptions): void {
    const consent = { ...ui.getState().saveConsent, ...agreed };
    setUi({ pendingExtraKeys: null, pendingSaveQuestion: null });
    void saveWithConfirm(consent);
  }

  function answerSaveQuestion(): void {
    const question = ui.getState().pendingSaveQuestion;
    if (question) continueSave(CONSENT_FOR[question.status]);
  }

  function cancelSave(): void {
    setUi({ pendingExtraKeys: null, pendingSaveQuestion: null, saveConsent: {} });
  }

  async function saveAsLogged(): Promise<SaveResult> {
    try {
      return await saveAs(view);
    } catch (error) {
      logFailure(FAILURE_PREFIX.saveAs, error);
      return CANCELLED;
    }
  }

  function requestCloseTab(id: string): void {
    if (closeTab(id, view).status === "needs-dirty-confirm") setUi({ pendingCloseTabId: id });
  }

  // Closed without saving: its recovery copy goes too.
  function forceCloseTab(id: string): void {
    closeTab(id, view, true);
    void forgetRecovery(id);
    setUi({ pendingCloseTabId: null });
  }

  // Save acts on the active document, so the tab is brought forward first.
  // Anything but a finished save (cancelled dialog, extra keys to confirm, a
  // failure) keeps the tab open.
  async function saveAndCloseTab(id: string): Promise<void> {
    if (TabStore.getState().activeTabId !== id) switchTab(id, view);
    const result = await saveWithConfirm();
    if (result.status === "saved" || result.status === "noop") forceCloseTab(id);
    else setUi({ pendingCloseTabId: null });
  }

  // Answers the host's close request: true lets the window close now.
  function requestWindowClose(): boolean {
    if (windowCloseConfirmed) return true;
    // The active tab's record may lag behind the editor; bring it up to date.
    captureActiveDocument(view);
    void writeSessionNow(view);
    if (!TabStore.getState().openTabs.some(needsConfirmBeforeClose)) return true;
    setUi({ windowClosePending: true });
    return false;
  }

  // The user threw the unsaved work away: no recovery copy may bring it
  // back at the next start.
  async function closeWindowDiscarding(): Promise<void> {
    windowCloseConfirmed = true;
    setUi({ windowClosePending: false });
    await Promise.all(TabStore.getState().openTabs.map((t) => forgetRecovery(t.id)));
    window.close();
  }

  return {
    openFolder: () => openFolder().catch((e) => logFailure(FAILURE_PREFIX.openFolder, e)),
    openFile: () => openFile(view).catch((e) => logFailure(FAILURE_PREFIX.openFile, e)),
    openTreeFile: (path: string) => openFileInTab(path, view).catch((e) => logFailure(FAILURE_PREFIX.openFile, e)),
    openSearchMatch: (match: SearchMatchRecord) =>
      openSearchMatch(match, view).catch((e) => logFailure(FAILURE_PREFIX.openFile, e)),
    saveWithConfirm,
    saveAs: saveAsLogged,
    editorChanged: onEditorTextChanged,
    selectTab: (id: string) => switchTab(id, view),
    requestCloseTab,
    forceCloseTab,
    saveAndCloseTab,
    keepTabOpen: () => setUi({ pendingCloseTabId: null }),
    dropExtraKeysAndSave: () => continueSave({ confirmedExtraKeys: true }),
    keepExtraKeys: cancelSave,
    answerSaveQuestion,
    cancelSave,
    takeDiskVersion: () => void takeDiskVersion(view),
    keepEditing,
    createKnowledgeDocument: () => {
      setUi({ newFileOpen: false });
      void newKnowledgeDocument(view);
    },
    createPlainDocument: () => {
      setUi({ newFileOpen: false });
      void newPlainDocument(view);
    },
    jumpToHeading: (from: number) => {
      if (view.current) jumpToHeading(view.current, from);
    },
    focusEditor: () => view.current?.focus(),
    // The toolbar's "新規作成" and Ctrl+N.
    openNewFileChooser: () => setUi({ newFileOpen: true }),
    // Ctrl+F, Ctrl+H, Ctrl+G: in the editor, wherever the focus is.
    find: (replace: boolean) => {
      if (view.current) openFind(view.current, replace);
    },
    goToLine: () => {
      if (view.current) goToLine(view.current);
    },
    requestWindowClose,
    closeWindowDiscarding,
    keepWindowOpen: () => setUi({ windowClosePending: false }),
  };
}
