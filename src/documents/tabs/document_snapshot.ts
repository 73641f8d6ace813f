// What the program knows of one document besides the editor's text: where it
// lives, its frontmatter, how its file was stored and whether it holds unsaved
// work. DocumentStore holds the active document's snapshot; every tab record
// carries its own (tab_records.ts turns one into the other).
import type { GenericFrontmatter, KnowledgeFrontmatter } from "../frontmatter/frontmatter_types";

export type DocumentFrontmatter = KnowledgeFrontmatter | GenericFrontmatter | null;
export type DocumentEncoding = "utf-8" | "utf-8-bom";
export type DocumentEol = "lf" | "crlf";

export interface DocumentSnapshot {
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
}

// What a save has just written.
export interface SavedDocument {
  path: string;
  displayName: string;
  body: string;
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
}

// A file just read and split into frontmatter and body.
export interface OpenedDocument extends SavedDocument {
  encoding: DocumentEncoding;
  eol: DocumentEol;
}

// A document that has no file yet.
export interface NewDocument {
  displayName: string;
  body: string;
  frontmatter: DocumentFrontmatter;
}

// No document at all (no tab open).
export const EMPTY_DOCUMENT: Readonly<DocumentSnapshot> = {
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

const SNAPSHOT_KEYS = Object.keys(EMPTY_DOCUMENT) as (keyof DocumentSnapshot)[];

// The snapshot's fields out of a larger record, such as DocumentStore's state.
export function takeSnapshot(source: DocumentSnapshot): DocumentSnapshot {
  return Object.fromEntries(SNAPSHOT_KEYS.map((key) => [key, source[key]])) as unknown as DocumentSnapshot;
}

// A file as just written: nothing left unsaved. Encoding and line endings are
// not part of it; they stay as the file was read.
export function savedFields(d: SavedDocument) {
  return {
    path: d.path,
    displayName: d.displayName,
    loadedBody: d.body,
    frontmatterText: d.frontmatterText,
    frontmatter: d.frontmatter,
    dirty: false,
    fmDirty: false,
    isNew: false,
  } satisfies Partial<DocumentSnapshot>;
}

export function openedFileSnapshot(d: OpenedDocument): DocumentSnapshot {
  return { ...savedFields(d), encoding: d.encoding, eol: d.eol };
}

export function newDocumentSnapshot(d: NewDocument): DocumentSnapshot {
  return { ...EMPTY_DOCUMENT, displayName: d.displayName, loadedBody: d.body, frontmatter: d.frontmatter, isNew: true };
}
