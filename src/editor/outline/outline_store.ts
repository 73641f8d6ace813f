// The headings of the document in the editor, for the outline sidebar. One
// store for the window, never persisted.
import { createObservableStore } from "../../shared/observable_store";
import { type HeadingList, NO_HEADINGS } from "./heading_list";

export interface OutlineItem {
  level: number;
  text: string;
  // Start of the heading: its first "#".
  from: number;
  // Line number, counted from 1.
  line: number;
}

export interface OutlineState {
  // Read by index: the panel draws only the entries in view.
  items: HeadingList;
  // `from` of the heading holding the caret; null above the first heading.
  activeFrom: number | null;
  // A long text's headings are being read: the list is empty for now.
  reading: boolean;
  // Counts the documents the editor has shown: the panel starts afresh for
  // each, rather than keeping the scroll of the one before.
  shownDocument: number;
  showDocument(): void;
  setItems(items: HeadingList): void;
  startReading(): void;
  setActiveFrom(from: number | null): void;
  clear(): void;
}

export const OutlineStore = createObservableStore<OutlineState>((set) => ({
  items: NO_HEADINGS,
  activeFrom: null,
  reading: false,
  shownDocument: 0,
  showDocument: () => set((state) => ({ shownDocument: state.shownDocument + 1 })),
  setItems: (items) => set({ items, reading: false }),
  startReading: () => set({ items: NO_HEADINGS, activeFrom: null, reading: true }),
  setActiveFrom: (from) => set({ activeFrom: from }),
  clear: () => set({ items: NO_HEADINGS, activeFrom: null, reading: false }),
}));
