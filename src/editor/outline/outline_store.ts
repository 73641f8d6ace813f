// The headings of the document in the editor, for the outline sidebar. One
// store for the window, never persisted.
import { createObservableStore } from "../../shared/observable_store";

export interface OutlineItem {
  level: number;
  text: string;
  // Start of the heading: its first "#".
  from: number;
  // Line number, counted from 1.
  line: number;
}

export interface OutlineState {
  items: OutlineItem[];
  // `from` of the heading holding the caret; null above the first heading.
  activeFrom: number | null;
  setItems(items: OutlineItem[]): void;
  setActiveFrom(from: number | null): void;
  clear(): void;
}

export const OutlineStore = createObservableStore<OutlineState>((set) => ({
  items: [],
  activeFrom: null,
  setItems: (items) => set({ items }),
  setActiveFrom: (from) => set({ activeFrom: from }),
  clear: () => set({ items: [], activeFrom: null }),
}));
