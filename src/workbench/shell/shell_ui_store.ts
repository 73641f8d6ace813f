// The shell's own interface state: which dialog is up and what it is about.
// One per shell, never persisted; closing the window forgets it.
import { createObservableStore } from "../../shared/observable_store";

export interface ShellUiState {
  // While set, the unsaved-changes question is asked for this tab.
  pendingCloseTabId: string | null;
  // While set, the user is asked whether these keys may be dropped.
  pendingExtraKeys: string[] | null;
  // While set, closing the window waits for the user's answer.
  windowClosePending: boolean;
  newFileOpen: boolean;
  settingsOpen: boolean;
  helpOpen: boolean;
  set(changes: Partial<Omit<ShellUiState, "set">>): void;
}

export function createShellUiStore() {
  return createObservableStore<ShellUiState>((set) => ({
    pendingCloseTabId: null,
    pendingExtraKeys: null,
    windowClosePending: false,
    newFileOpen: false,
    settingsOpen: false,
    helpOpen: false,
    set: (changes) => set(changes),
  }));
}

export type ShellUiStore = ReturnType<typeof createShellUiStore>;
