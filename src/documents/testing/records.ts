// Small document and tab records for tests.
import { Text } from "@codemirror/state";
import { textOf } from "../../editor/document_text";
import type { FileStamp } from "../../shared/host";
import type { KnowledgeFrontmatter } from "../frontmatter/frontmatter_types";
import { EMPTY_DOCUMENT, type NewDocument, type OpenedDocument } from "../tabs/document_snapshot";
import { tabFromOpenedFile } from "../tabs/tab_records";
import type { TabRecord } from "../tabs/tab_store";

// A stamp that differs from another by the modification time alone.
export function stampAt(mtimeNs: string, size = 10, ino = "100"): FileStamp {
  return { size, mtimeNs, dev: "2049", ino };
}

// A file as read: UTF-8 with LF, no frontmatter, every byte readable, no
// stamp; `extra` changes any of it.
export function openedDoc(path: string, body = "本文\n", extra: Partial<OpenedDocument> = {}): OpenedDocument {
  const { frontmatterText, frontmatter, encoding, eol, replacements, stamp } = EMPTY_DOCUMENT;
  const displayName = path.slice(path.lastIndexOf("/") + 1);
  return { path, displayName, body: textOf(body), frontmatterText, frontmatter, encoding, eol, replacements, stamp, ...extra };
}

export function knowledge(fields: Partial<KnowledgeFrontmatter> = {}): KnowledgeFrontmatter {
  return {
    kind: "knowledge-md",
    id: "3f9c0d1e2a4b4c8d9e0f1a2b3c4d5e6f",
    title: "Hello",
    category: "",
    products: [],
    tags: [],
    source: "",
    createdAt: "2024-05-01T10:00:00Z",
    updatedAt: "2024-05-01T10:00:00Z",
    ...fields,
  };
}

export const newPlain: NewDocument = { displayName: "未保存の MD", body: Text.empty, frontmatter: null };

export function tab(id: string, path = `/notes/${id}.md`): TabRecord {
  return { ...tabFromOpenedFile(openedDoc(path)), id };
}
