// Short messages for the user that ask nothing: shown stacked in a corner of
// the window, never in the way of typing. Information leaves by itself after
// a few seconds; an error stays until the user dismisses it. Any part of the
// page may raise one.
import { createObservableStore } from "./observable_store";

export type NoticeKind = "info" | "error";

export interface NoticeAction {
  label: string;
  run: () => void;
}

export interface Notice {
  id: number;
  kind: NoticeKind;
  text: string;
  action?: NoticeAction;
}

export interface NoticeState {
  notices: Notice[];
  show(kind: NoticeKind, text: string, action?: NoticeAction): number;
  dismiss(id: number): void;
  clear(): void;
}

export const INFO_NOTICE_MS = 4000;

let nextId = 1;

export const NoticeStore = createObservableStore<NoticeState>((set, get) => ({
  notices: [],
  show: (kind, text, action) => {
    const id = nextId++;
    set((s) => ({ notices: [...s.notices, { id, kind, text, action }] }));
    // A notice with a button waits for the user, like an error.
    if (kind === "info" && !action) setTimeout(() => get().dismiss(id), INFO_NOTICE_MS);
    return id;
  },
  dismiss: (id) => set((s) => ({ notices: s.notices.filter((n) => n.id !== id) })),
  clear: () => set({ notices: [] }),
}));

export function showInfo(text: string, action?: NoticeAction): number {
  return NoticeStore.getState().show("info", text, action);
}

export function showError(text: string): number {
  return NoticeStore.getState().show("error", text);
}
