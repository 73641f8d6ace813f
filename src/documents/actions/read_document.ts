// A file read through the host and split into frontmatter and body: the one
// way every opening, reload and restore reads a document.
import { invoke, type ReadFileResult } from "../../shared/host";
import { baseName } from "../../shared/paths";
import { textOf } from "../../editor/document_text";
import { splitDocumentText } from "../frontmatter/frontmatter";
import type { OpenedDocument } from "../tabs/document_snapshot";

// The host puts a document read here on the desktop's recent list.
export async function readDocument(path: string): Promise<OpenedDocument> {
  const { content, encoding, eol, replacements, stamp } = await invoke<ReadFileResult>("read_file", {
    path,
    addToRecent: true,
  });
  const { frontmatter, body, frontmatterText } = splitDocumentText(textOf(content));
  return {
    path,
    displayName: baseName(path),
    body,
    frontmatterText,
    frontmatter,
    encoding,
    eol,
    replacements: replacements ?? 0,
    stamp: stamp ?? null,
  };
}
