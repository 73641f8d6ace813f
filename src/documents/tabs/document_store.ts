// The active document: the one shown in the editor. The shell, toolbar,
// status bar, explorer and frontmatter panel all read and watch this store;
// tab operations and file actions are the only writers of whole documents.
import { createObservableStore } from "../../shared/observable_store";
import {
  EMPTY_DOCUMENT,
  newDocumentSnapshot,
  openedFileSnapshot,
  savedFields,
  type DocumentFrontmatter,
  type DocumentSnapshot,
  type NewDocument,
  type OpenedDocument,
  type SavedDocument,
} from "./document_snapshot";

export interface DocumentFields extends DocumentSnapshot {
  // Grows with every load, so the shell can key a fresh sample editor on it.
  loadSeq: number;
}

export interface DocumentState extends DocumentFields {
  openDocument(d: OpenedDocument): void;
  createNew(d: NewDocument): void;
  updateFrontmatter(frontmatter: DocumentFrontmatter): void;
  // Whether the editor's text differs from `loadedBody`; the editor decides
  // it at the cost of the edit (see unsaved_comparison.ts).
  syncDirty(differsFromLoaded: boolean): void;
  markSaved(d: SavedDocument): void;
  // Fields that change without a load: what is known of the file on disk,
  // or a whole snapshot read again from it while the editor stays.
  patch(changes: Partial<DocumentSnapshot>): void;
  // Replaces every field but `loadSeq`, which grows by one.
  load(snapshot: DocumentSnapshot): void;
  // Back to the empty document (no tab open); `loadSeq` grows by one.
  reset(): void;
}

type UnsavedFlags = Pick<DocumentSnapshot, "dirty" | "fmDirty" | "isNew">;

// Enables Save and decides the unsaved mark "● ".
export function hasUnsavedChanges(d: UnsavedFlags): boolean {
  return d.dirty || d.fmDirty || d.isNew;
}

// Enables Save As and the document name in the title bar.
export function hasDocument(d: Pick<DocumentSnapshot, "path" | "isNew">): boolean {
  return d.path !== null || d.isNew;
}

export const DocumentStore = createObservableStore<DocumentState>((set) => {
  const load = (snapshot: DocumentSnapshot) => set((s) => ({ ...snapshot, loadSeq: s.loadSeq + 1 }));
  return {
    ...EMPTY_DOCUMENT,
    loadSeq: 0,
    openDocument: (d) => load(openedFileSnapshot(d)),
    createNew: (d) => load(newDocumentSnapshot(d)),
    // Stays set until a save or load, even when the user edits values back:
    // comparing frontmatter records field by field is not worth the surprise.
    updateFrontmatter: (frontmatter) => set({ frontmatter, fmDirty: true }),
    // A comparison, not a latch: undoing back to the loaded text clears it.
    // A document without a path counts as unsaved through `isNew` instead.
    syncDirty: (differsFromLoaded) => set((s) => ({ dirty: s.path !== null && differsFromLoaded })),
    markSaved: (d) => set(savedFields(d)),
    patch: (changes) => set(changes),
    load,
    reset: () => load(EMPTY_DOCUMENT),
  };
});
