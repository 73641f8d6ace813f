// The active document: the one shown in the editor. The shell, toolbar,
// status bar, explorer and frontmatter panel all read and watch this store;
// tab operations and file actions are the only writers of whole documents.
import { createObservableStore } from "../shared/observable_store";
import type { GenericFrontmatter, KnowledgeFrontmatter } from "./frontmatter";

export type DocumentFrontmatter = KnowledgeFrontmatter | GenericFrontmatter | null;
export type DocumentEncoding = "utf-8" | "utf-8-bom";
export type DocumentEol = "lf" | "crlf";

// A file just read and split into frontmatter and body.
export interface OpenedDocument {
  path: string;
  displayName: string;
  body: string;
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
  encoding: DocumentEncoding;
  eol: DocumentEol;
}

// A document that has no file yet.
export interface NewDocument {
  displayName: string;
  body: string;
  frontmatter: DocumentFrontmatter;
}

// What a save has just written.
export interface SavedDocument {
  path: string;
  displayName: string;
  body: string;
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
}

export interface DocumentFields {
  path: string | null;
  displayName: string;
  // The body as last read or written: the baseline `dirty` compares against.
  loadedBody: string;
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
  // How the file was stored when read; shown to the user, never used to write.
  encoding: DocumentEncoding;
  eol: DocumentEol;
  dirty: boolean;
  fmDirty: boolean;
  isNew: boolean;
  // Grows with every load, so the shell can key a fresh sample editor on it.
  loadSeq: number;
}

export interface DocumentState extends DocumentFields {
  openDocument(d: OpenedDocument): void;
  createNew(d: NewDocument): void;
  updateFrontmatter(frontmatter: DocumentFrontmatter): void;
  syncDirty(text: string): void;
  markSaved(d: SavedDocument): void;
  // Replaces every field but `loadSeq`, which grows by one.
  load(fields: Omit<DocumentFields, "loadSeq">): void;
  // Back to the empty document (no tab open); `loadSeq` grows by one.
  reset(): void;
}

type UnsavedFlags = Pick<DocumentFields, "dirty" | "fmDirty" | "isNew">;

// Enables Save and decides the unsaved mark "● ".
export function hasUnsavedChanges(d: UnsavedFlags): boolean {
  return d.dirty || d.fmDirty || d.isNew;
}

// Enables Save As and the document name in the title bar.
export function hasDocument(d: Pick<DocumentFields, "path" | "isNew">): boolean {
  return d.path !== null || d.isNew;
}

export const EMPTY_DOCUMENT: Omit<DocumentFields, "loadSeq"> = {
  path: null,
  displayName: "",
  loadedBody: "",
  frontmatterText: "",
  frontmatter: null,
  encoding: "utf-8",
  eol: "lf",
  dirty: false,
  fmDirty: false,
  isNew: false,
};

export const DocumentStore = createObservableStore<DocumentState>((set) => ({
  ...EMPTY_DOCUMENT,
  loadSeq: 0,
  openDocument: (d) =>
    set((s) => ({
      path: d.path,
      displayName: d.displayName,
      loadedBody: d.body,
      frontmatterText: d.frontmatterText,
      frontmatter: d.frontmatter,
      encoding: d.encoding,
      eol: d.eol,
      dirty: false,
      fmDirty: false,
      isNew: false,
      loadSeq: s.loadSeq + 1,
    })),
  createNew: (d) =>
    set((s) => ({
      ...EMPTY_DOCUMENT,
      displayName: d.displayName,
      frontmatter: d.frontmatter,
      loadedBody: d.body,
      isNew: true,
      loadSeq: s.loadSeq + 1,
    })),
  // Stays set until a save or load, even when the user edits values back:
  // comparing frontmatter records field by field is not worth the surprise.
  updateFrontmatter: (frontmatter) => set({ frontmatter, fmDirty: true }),
  // A comparison, not a latch: undoing back to the loaded text clears it.
  // A document without a path counts as unsaved through `isNew` instead.
  syncDirty: (text) => set((s) => ({ dirty: s.path !== null && text !== s.loadedBody })),
  markSaved: (d) =>
    set({
      path: d.path,
      displayName: d.displayName,
      loadedBody: d.body,
      frontmatterText: d.frontmatterText,
      frontmatter: d.frontmatter,
      dirty: false,
      fmDirty: false,
      isNew: false,
    }),
  load: (fields) => set((s) => ({ ...fields, loadSeq: s.loadSeq + 1 })),
  reset: () => set((s) => ({ ...EMPTY_DOCUMENT, loadSeq: s.loadSeq + 1 })),
}));
