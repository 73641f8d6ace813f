// The file of the document the editor shows, so that addresses written in it
// (pictures, links) can be taken relative to its folder. The shell keeps it
// up to date; null for a document that has no file yet.
import { createObservableStore } from "../shared/observable_store";

export interface ShownDocumentState {
  path: string | null;
  setPath(path: string | null): void;
}

export const ShownDocumentStore = createObservableStore<ShownDocumentState>((set) => ({
  path: null,
  setPath: (path) => set({ path }),
}));
