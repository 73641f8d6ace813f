// What the shell sets up once, when it is first shown, and undoes when it
// goes away.
import { StateEffect } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { bindDiskWatch } from "../../documents/actions/disk_watch_binding";
import { bindSearchResults } from "../search/workspace_search_actions";
import { openPath } from "../../documents/actions/open_actions";
import { bindOpenedFiles } from "../../documents/actions/opened_files_binding";
import { bindRecoveryWriter } from "../../documents/actions/recovery_writer";
import { announceRestore, restoreTabs } from "../../documents/actions/restore_at_start";
import { bindSessionWriter } from "../../documents/actions/session_writer";
import { takeStartupFile } from "../../documents/actions/startup_path";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { SettingsStore } from "../../editor/settings_store";
import { bindThemeAttribute, LayoutStore } from "../layout_store";
import { bindWindowCloseRequest } from "./window_close_binding";
import { FAILURE_PREFIX, logFailure } from "./failure_log";
import type { ShellActions } from "./shell_actions";
import type { ShellUiStore } from "./shell_ui_store";
import { bindShortcuts } from "./shortcut_binding";
import { bindWheelZoom } from "./zoom";
import { bindWindowTitle } from "./window_title";
import { markStart, markStartAfterPaint } from "./start_marks";

// A file named on the command line opens like one chosen in the open dialog.
// When it cannot be opened the window stays as the restore left it.
export async function openStartupPath(view: EditorViewRef): Promise<void> {
  const file = await takeStartupFile();
  if (file === null) return;
  try {
    await openPath(file.path, view, file.reading);
  } catch (error) {
    logFailure(FAILURE_PREFIX.startupOpen, error);
  }
}

// Unsaved work and the last session come back first; the file named on the
// command line then opens and becomes the active tab. With nothing to
// restore and no file given, the sample document stays.
async function restoreWindow(view: EditorViewRef, actions: ShellActions): Promise<void> {
  announceRestore(await restoreTabs(view), (ids) => ids.forEach(actions.forceCloseTab));
  await openStartupPath(view);
}

// The editor's text until the restore is done is a stand-in that the
// restored tab or the sample replaces: it takes no typing meanwhile.
function holdEditorUntilRestored(view: EditorViewRef): void {
  view.current?.dispatch({ effects: StateEffect.appendConfig.of(EditorView.editable.of(false)) });
}

export function startShell(view: EditorViewRef, actions: ShellActions, ui: ShellUiStore): () => void {
  markStart("page: shell mounted");
  markStartAfterPaint("page: shell painted");
  holdEditorUntilRestored(view);
  const unbindTheme = bindThemeAttribute();
  // The live sidebar state starts from what the user left last time.
  const settings = SettingsStore.getState();
  LayoutStore.getState().setLeftSidebarOpen(settings.leftSidebarOpen);
  LayoutStore.getState().setRightSidebarOpen(settings.rightSidebarOpen);
  let stopped = false;
  // Bound once the restore is done, so its own steps are neither written
  // back as a half-built session nor checked against the disk midway, and
  // files handed over later open after the start-up file.
  const afterRestore: (() => void)[] = [];
  void restoreWindow(view, actions).finally(() => {
    markStart("page: restored and start-up file opened");
    markStartAfterPaint("page: start-up file painted");
    ui.getState().set({ restoring: false });
    if (!stopped) {
      afterRestore.push(bindRecoveryWriter(), bindSessionWriter(view), bindDiskWatch(view), bindOpenedFiles(view));
    }
  });
  const unbinders = [
    unbindTheme,
    bindShortcuts(actions),
    bindWheelZoom(),
    bindWindowTitle(),
    bindWindowCloseRequest(actions),
    bindSearchResults(),
  ];
  return () => {
    stopped = true;
    [...unbinders, ...afterRestore].forEach((unbind) => unbind());
  };
}
