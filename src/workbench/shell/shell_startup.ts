// What the shell sets up once, when it is first shown, and undoes when it
// goes away.
import { openPath } from "../../documents/actions/open_actions";
import { fetchStartupOpenPath } from "../../documents/actions/startup_path";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { SettingsStore } from "../../editor/settings_store";
import { bindThemeAttribute, LayoutStore } from "../layout_store";
import { bindWindowCloseRequest } from "./window_close_binding";
import { FAILURE_PREFIX, logFailure } from "./failure_log";
import type { ShellActions } from "./shell_actions";
import { bindShortcuts } from "./shortcut_binding";
import { bindWindowTitle } from "./window_title";

// A file named on the command line opens like one chosen in the open dialog.
// When it cannot be opened the window stays on the sample document.
export async function openStartupPath(view: EditorViewRef): Promise<void> {
  const path = await fetchStartupOpenPath();
  if (path === null) return;
  try {
    await openPath(path, view);
  } catch (error) {
    logFailure(FAILURE_PREFIX.startupOpen, error);
  }
}

export function startShell(view: EditorViewRef, actions: ShellActions): () => void {
  const unbindTheme = bindThemeAttribute();
  // The live sidebar state starts from what the user left last time.
  const settings = SettingsStore.getState();
  LayoutStore.getState().setLeftSidebarOpen(settings.leftSidebarOpen);
  LayoutStore.getState().setRightSidebarOpen(settings.rightSidebarOpen);
  void openStartupPath(view);
  const unbinders = [
    unbindTheme,
    bindShortcuts(actions),
    bindWindowTitle(),
    bindWindowCloseRequest(actions),
  ];
  return () => unbinders.forEach((unbind) => unbind());
}
