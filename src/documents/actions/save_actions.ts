// Saving the active document. A knowledge document's block is written one of
// three ways: its `updated_at:` line patched in place (only the body changed),
// the canonical block rewritten (the form was edited, or the document is new),
// or, for any other frontmatter, the block as it was read.
import { invoke } from "../../shared/host";
import { baseName, dirName } from "../../shared/paths";
import { findExtraKeys } from "../frontmatter/extra_keys";
import type { KnowledgeFrontmatter } from "../frontmatter/frontmatter_types";
import { nowTimestamp } from "../frontmatter/knowledge_values";
import { writeKnowledgeFrontmatter } from "../frontmatter/knowledge_writer";
import { normalizeForWrite } from "../frontmatter/normalize_for_write";
import { patchUpdatedAt } from "../frontmatter/updated_at_patch";
import type { DocumentFrontmatter } from "../tabs/document_snapshot";
import { DocumentStore, hasUnsavedChanges, type DocumentFields } from "../tabs/document_store";
import { currentText, NO_EDITOR_VIEW, type EditorViewRef } from "../tabs/editor_view_ref";
import { syncActiveTab } from "../tabs/tab_operations";
import { pickSavePath } from "./dialogs";
import { isInsideWorkspace, loadWorkspace, refreshWorkspace } from "./workspace_actions";

export type SaveResult =
  | { status: "saved" | "cancelled" | "noop" }
  | { status: "needs-extra-keys-confirm"; extraKeys: string[] };

export interface SaveOptions {
  // The user agreed that a rewrite drops the keys outside the template.
  confirmedExtraKeys?: boolean;
}

interface WrittenBlock {
  frontmatterText: string;
  frontmatter: DocumentFrontmatter;
}

const SAVED: SaveResult = { status: "saved" };
const CANCELLED: SaveResult = { status: "cancelled" };

function asKnowledge(frontmatter: DocumentFrontmatter): KnowledgeFrontmatter | null {
  return frontmatter?.kind === "knowledge-md" ? frontmatter : null;
}

function rewrittenBlock(fm: KnowledgeFrontmatter, timestamp: string): WrittenBlock {
  const frontmatter = { ...fm, updatedAt: timestamp };
  return { frontmatterText: writeKnowledgeFrontmatter(frontmatter), frontmatter };
}

// Only the body changed: touch the one `updated_at:` line, so comments and
// the user's own keys survive. A block without exactly one such line cannot
// be patched and is rewritten instead.
function patchedBlock(fm: KnowledgeFrontmatter, frontmatterText: string, timestamp: string): WrittenBlock {
  const patched = patchUpdatedAt(frontmatterText, timestamp);
  if (patched === null) return rewrittenBlock(fm, timestamp);
  return { frontmatterText: patched, frontmatter: { ...fm, updatedAt: timestamp } };
}

// The first save of a new document proposes its title as the file name.
export function proposedSaveName(frontmatter: DocumentFrontmatter): string {
  const title = asKnowledge(frontmatter)?.title.trim() ?? "";
  return title === "" ? "untitled.md" : `${title}.md`;
}

// Save As proposes the file's own name; new documents' display names never
// end in ".md", so they propose "untitled.md".
export function proposedSaveAsName(doc: Pick<DocumentFields, "path" | "displayName">): string {
  if (doc.path !== null) return baseName(doc.path);
  return doc.displayName.endsWith(".md") ? doc.displayName : "untitled.md";
}

async function writeDocument(path: string, text: string): Promise<void> {
  await invoke("write_file", { path, content: normalizeForWrite(text) });
}

function markWritten(path: string, body: string, block: WrittenBlock): void {
  DocumentStore.getState().markSaved({ path, displayName: baseName(path), body, ...block });
  syncActiveTab(body);
}

// Works from the document as it stood when the save began: the dialog wait
// may let other events run.
export async function save(view: EditorViewRef = NO_EDITOR_VIEW, options: SaveOptions = {}): Promise<SaveResult> {
  const doc = DocumentStore.getState();
  if (!hasUnsavedChanges(doc)) return { status: "noop" };
  const body = currentText(view, doc.loadedBody);
  const knowledge = asKnowledge(doc.frontmatter);
  const mustRewrite = knowledge !== null && (doc.fmDirty || doc.isNew);
  if (mustRewrite && !options.confirmedExtraKeys) {
    const extraKeys = findExtraKeys(doc.frontmatterText);
    if (extraKeys.length > 0) return { status: "needs-extra-keys-confirm", extraKeys };
  }
  const target = doc.path ?? (await pickSavePath(proposedSaveName(doc.frontmatter)));
  if (target === null) return CANCELLED;

  const timestamp = nowTimestamp();
  const block: WrittenBlock =
    knowledge === null
      ? { frontmatterText: doc.frontmatterText, frontmatter: doc.frontmatter }
      : mustRewrite
        ? rewrittenBlock(knowledge, timestamp)
        : patchedBlock(knowledge, doc.frontmatterText, timestamp);
  await writeDocument(target, block.frontmatterText + body);
  markWritten(target, body, block);
  // A new file inside the workspace should appear in the explorer; one saved
  // elsewhere leaves the workspace alone.
  if (doc.isNew && isInsideWorkspace(target)) await refreshWorkspace();
  return SAVED;
}

// Always writes, changed or not. A knowledge block is rewritten in canonical
// form without asking: keys outside the template do not travel to a new file.
export async function saveAs(view: EditorViewRef = NO_EDITOR_VIEW): Promise<SaveResult> {
  const doc = DocumentStore.getState();
  const target = await pickSavePath(proposedSaveAsName(doc));
  if (target === null) return CANCELLED;
  const body = currentText(view, doc.loadedBody);
  const knowledge = asKnowledge(doc.frontmatter);
  const block: WrittenBlock =
    knowledge === null
      ? { frontmatterText: doc.frontmatterText, frontmatter: doc.frontmatter }
      : rewrittenBlock(knowledge, nowTimestamp());
  await writeDocument(target, block.frontmatterText + body);
  markWritten(target, body, block);
  // A file saved outside the open folder takes the user there.
  if (isInsideWorkspace(target)) await refreshWorkspace();
  else await loadWorkspace(dirName(target));
  return SAVED;
}
