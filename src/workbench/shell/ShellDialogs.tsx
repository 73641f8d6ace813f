// The shell's dialog layer, in stacking order: the tab-close and extra-keys
// confirmations, the save's questions about the file on disk and its
// encoding, the window-close confirmation, then the new-file, settings and
// help dialogs.
// Each shows only while the shell's state asks for it.
import { useStoreFields } from "../../shared/observable_store";
import { ConfirmDialog } from "../dialogs/ConfirmDialog";
import { HelpDialog } from "../dialogs/HelpDialog";
import { NewFileDialog } from "../dialogs/NewFileDialog";
import { SettingsDialog } from "../dialogs/SettingsDialog";
import type { ShellActions } from "./shell_actions";
import type { SaveQuestion, ShellUiStore } from "./shell_ui_store";

export interface ShellDialogsProps {
  ui: ShellUiStore;
  actions: ShellActions;
}

export const EXTRA_KEYS_MESSAGE_PREFIX = "保存するとテンプレ外のキーが削除されます：";

const ENCODING_NAMES = { shift_jis: "Shift_JIS", "euc-jp": "EUC-JP" } as const;

interface QuestionText {
  title: string;
  message: string;
  yes: string;
}

export function saveQuestionText(question: SaveQuestion): QuestionText {
  switch (question.status) {
    case "needs-overwrite-confirm":
      return { title: "ファイルが変更されています", message: "ディスク上の変更を上書きしますか？", yes: "上書き保存" };
    case "needs-invalid-bytes-confirm":
      return {
        title: "このファイルには UTF-8 として読めないバイトがあります",
        message: "保存すると元のバイトは失われます。",
        yes: "保存",
      };
    case "needs-utf8-confirm":
      return {
        title: `この文字は ${ENCODING_NAMES[question.encoding]} で保存できません`,
        message: "UTF-8 で保存しますか？",
        yes: "UTF-8 で保存",
      };
  }
}

function SaveQuestionDialog({ question, actions }: { question: SaveQuestion | null; actions: ShellActions }) {
  if (question === null) return null;
  const text = saveQuestionText(question);
  // Giving up bytes or another program's work is the dangerous choice; a
  // change of encoding loses nothing.
  const yesVariant = question.status === "needs-utf8-confirm" ? "primary" : "danger";
  return (
    <ConfirmDialog
      open
      title={text.title}
      message={text.message}
      actions={[
        { label: text.yes, variant: yesVariant, onClick: actions.answerSaveQuestion },
        { label: "キャンセル", variant: "ghost", onClick: actions.cancelSave },
      ]}
    />
  );
}

export function ShellDialogs({ ui, actions }: ShellDialogsProps) {
  const state = useStoreFields(ui, (s) => ({
    pendingCloseTabId: s.pendingCloseTabId,
    pendingExtraKeys: s.pendingExtraKeys,
    pendingSaveQuestion: s.pendingSaveQuestion,
    windowClosePending: s.windowClosePending,
    newFileOpen: s.newFileOpen,
    settingsOpen: s.settingsOpen,
    helpOpen: s.helpOpen,
  }));
  const setUi = ui.getState().set;
  const closingId = state.pendingCloseTabId;
  return (
    <>
      <ConfirmDialog
        open={closingId !== null}
        title="未保存の変更があります"
        message="このタブには保存されていない変更があります。どうしますか？"
        actions={[
          { label: "保存して閉じる", variant: "primary", onClick: () => closingId && void actions.saveAndCloseTab(closingId) },
          { label: "保存せずに閉じる", variant: "danger", onClick: () => closingId && actions.forceCloseTab(closingId) },
          { label: "キャンセル", variant: "ghost", onClick: actions.keepTabOpen },
        ]}
      />
      <ConfirmDialog
        open={state.pendingExtraKeys !== null}
        title="テンプレ外のキーがあります"
        message={EXTRA_KEYS_MESSAGE_PREFIX + (state.pendingExtraKeys ?? []).join(", ")}
        actions={[
          { label: "削除して保存", variant: "danger", onClick: actions.dropExtraKeysAndSave },
          { label: "キャンセル", variant: "ghost", onClick: actions.keepExtraKeys },
        ]}
      />
      <SaveQuestionDialog question={state.pendingSaveQuestion} actions={actions} />
      <ConfirmDialog
        open={state.windowClosePending}
        title="未保存の変更があります"
        message="保存されていない変更のあるタブがあります。閉じると変更は失われます。"
        actions={[
          { label: "閉じる", variant: "danger", onClick: () => void actions.closeWindowDiscarding() },
          { label: "キャンセル", variant: "ghost", onClick: actions.keepWindowOpen },
        ]}
      />
      <NewFileDialog
        open={state.newFileOpen}
        onCreateKnowledge={actions.createKnowledgeDocument}
        onCreateNormal={actions.createPlainDocument}
        onCancel={() => setUi({ newFileOpen: false })}
      />
      <SettingsDialog open={state.settingsOpen} onClose={() => setUi({ settingsOpen: false })} />
      <HelpDialog open={state.helpOpen} onClose={() => setUi({ helpOpen: false })} />
    </>
  );
}
