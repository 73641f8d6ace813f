// What the program knows of one document besides the editor's text: where it
// lives, its frontmatter, how its file was stored and whether it holds unsaved
// work. DocumentStore holds the active document's snapshot; every tab record
// carries its own (tab_records.ts turns one into the other).
import { Text } from "@codemirror/state";
import type { FileEncoding, FileStamp } from "../../shared/host";
import type { GenericFrontmatter, KnowledgeFrontmatter } from "../frontmatter/frontmatter_types";

export type DocumentFrontmatter = KnowledgeFrontmatter | GenericFrontmatter | null;
export type DocumentEncoding = FileEncoding;
export type DocumentEol = "lf" | "crlf";

export interface DocumentSnapshot {
  path: string | null;
  displayName: string;
  // The body as last read or written: the baseline `dirty` compares against.
  loadedBody: Text;
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
  // How the file was stored when read. UTF-8 files are written as UTF-8
  // with LF whatever they were read as; a Shift_JIS or EUC-JP file is
  // written back in its own encoding and line endings.
  encoding: DocumentEncoding;
  eol: DocumentEol;
  // Bytes the UTF-8 decoding could not read, each now a U+FFFD; the first
  // save asks before they are lost for good.
  replacements: number;
  // The file as last read or written: a save expects to find it so, and a
  // watcher report equal to it is the echo of our own write.
  stamp: FileStamp | null;
  // Another program changed the file to this while the tab held unsaved
  // work; the user has not decided yet.
  outsideChange: FileStamp | null;
  // A change on disk the user chose to edit over: not asked about again.
  // Saving still expects `stamp` and so still asks before overwriting.
  keptStamp: FileStamp | null;
  // The file was removed or renamed away; saving writes it again.
  missingOnDisk: boolean;
  dirty: boolean;
  fmDirty: boolean;
  isNew: boolean;
}

// What a save has just written.
export interface SavedDocument {
  path: string;
  displayName: string;
  body: Text;
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
  stamp: FileStamp | null;
}

// A file just read and split into frontmatter and body.
export interface OpenedDocument extends SavedDocument {
  encoding: DocumentEncoding;
  eol: DocumentEol;
  replacements: number;
}

// A document that has no file yet.
export interface NewDocument {
  displayName: string;
  body: Text;
  frontmatter: DocumentFrontmatter;
}

// Nothing unsaved, nothing left to decide about the disk, no unreadable bytes.
const SETTLED = {
  replacements: 0,
  outsideChange: null,
  keptStamp: null,
  missingOnDisk: false,
  dirty: false,
  fmDirty: false,
  isNew: false,
} satisfies Partial<DocumentSnapshot>;

// No document at all (no tab open).
export const EMPTY_DOCUMENT: Readonly<DocumentSnapshot> = {
  path: null,
  displayName: "",
  loadedBody: Text.empty,
  frontmatterText: "",
  frontmatter: null,
  encoding: "utf-8",
  eol: "lf",
  stamp: null,
  ...SETTLED,
};

const SNAPSHOT_KEYS = Object.keys(EMPTY_DOCUMENT) as (keyof DocumentSnapshot)[];

// The snapshot's fields out of a larger record, such as DocumentStore's state.
export function takeSnapshot(source: DocumentSnapshot): DocumentSnapshot {
  return Object.fromEntries(SNAPSHOT_KEYS.map((key) => [key, source[key]])) as unknown as DocumentSnapshot;
}

// A file as just written or read again: nothing left unsaved, nothing left
// to decide about the disk, and no unreadable bytes any more (the text as
// written holds U+FFFD as real characters). Encoding and line endings are
// not part of it; they stay as the file was read.
export function savedFields(d: SavedDocument) {
  return {
    path: d.path,
    displayName: d.displayName,
    loadedBody: d.body,
    frontmatterText: d.frontmatterText,
    frontmatter: d.frontmatter,
    stamp: d.stamp,
    ...SETTLED,
  } satisfies Partial<DocumentSnapshot>;
}

export function openedFileSnapshot(d: OpenedDocument): DocumentSnapshot {
  return { ...savedFields(d), encoding: d.encoding, eol: d.eol, replacements: d.replacements };
}

export function newDocumentSnapshot(d: NewDocument): DocumentSnapshot {
  return { ...EMPTY_DOCUMENT, displayName: d.displayName, loadedBody: d.body, frontmatter: d.frontmatter, isNew: true };
}
