// The shell's own interface state: which dialog is up and what it is about.
// One per shell, never persisted; closing the window forgets it.
import type { SaveOptions, SaveResult } from "../../documents/actions/save_actions";
import { createObservableStore } from "../../shared/observable_store";

// A save's questions about the file on disk and its encoding.
export type SaveQuestion = Extract<
  SaveResult,
  { status: "needs-overwrite-confirm" | "needs-invalid-bytes-confirm" | "needs-utf8-confirm" }
>;

export interface ShellUiState {
  // While set, the unsaved-changes question is asked for this tab.
  pendingCloseTabId: string | null;
  // While set, the user is asked whether these keys may be dropped.
  pendingExtraKeys: string[] | null;
  // While set, the user is asked this before the save goes on.
  pendingSaveQuestion: SaveQuestion | null;
  // What the user has agreed to so far in the save being asked about; the
  // next answer adds to it.
  saveConsent: SaveOptions;
  // While set, closing the window waits for the user's answer.
  windowClosePending: boolean;
  // Until the start-up restore is done (see startShell).
  restoring: boolean;
  newFileOpen: boolean;
  settingsOpen: boolean;
  helpOpen: boolean;
  set(changes: Partial<Omit<ShellUiState, "set">>): void;
}

export function createShellUiStore() {
  return createObservableStore<ShellUiState>((set) => ({
    pendingCloseTabId: null,
    pendingExtraKeys: null,
    pendingSaveQuestion: null,
    saveConsent: {},
    windowClosePending: false,
    restoring: true,
    newFileOpen: false,
    settingsOpen: false,
    helpOpen: false,
    set: (changes) => set(changes),
  }));
}

export type ShellUiStore = ReturnType<typeof createShellUiStore>;
