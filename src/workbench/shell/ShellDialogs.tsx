// The shell's dialog layer, in stacking order: the two confirmations, the
// window-close confirmation, then the new-file, settings and help dialogs.
// Each shows only while the shell's state asks for it.
import { useStoreFields } from "../../shared/observable_store";
import { ConfirmDialog } from "../dialogs/ConfirmDialog";
import { HelpDialog } from "../dialogs/HelpDialog";
import { NewFileDialog } from "../dialogs/NewFileDialog";
import { SettingsDialog } from "../dialogs/SettingsDialog";
import type { ShellActions } from "./shell_actions";
import type { ShellUiStore } from "./shell_ui_store";

export interface ShellDialogsProps {
  ui: ShellUiStore;
  actions: ShellActions;
}

export const EXTRA_KEYS_MESSAGE_PREFIX = "保存するとテンプレ外のキーが削除されます：";

export function ShellDialogs({ ui, actions }: ShellDialogsProps) {
  const state = useStoreFields(ui, (s) => ({
    pendingCloseTabId: s.pendingCloseTabId,
    pendingExtraKeys: s.pendingExtraKeys,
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
      <ConfirmDialog
        open={state.windowClosePending}
        title="未保存の変更があります"
        message="保存されていない変更のあるタブがあります。閉じると変更は失われます。"
        actions={[
          { label: "閉じる", variant: "danger", onClick: actions.closeWindowDiscarding },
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
