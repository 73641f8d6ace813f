// Suggestion lists for the frontmatter form, gathered from the knowledge
// documents beside the open one. Never persisted.
import { createObservableStore } from "../../shared/observable_store";

export interface CompletionLists {
  categories: string[];
  products: string[];
  tags: string[];
}

export interface CompletionState extends CompletionLists {
  // Replaces only the lists it is given.
  setCompletions(lists: Partial<CompletionLists>): void;
  clear(): void;
}

export const CompletionStore = createObservableStore<CompletionState>((set) => ({
  categories: [],
  products: [],
  tags: [],
  setCompletions: (lists) => set({ ...lists }),
  clear: () => set({ categories: [], products: [], tags: [] }),
}));
