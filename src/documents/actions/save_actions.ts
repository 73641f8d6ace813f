// Saving the active document. A knowledge document's block is written one of
// three ways: its `updated_at:` line patched in place (only the body changed),
// the canonical block rewritten (the form was edited, or the document is new),
// or, for any other frontmatter, the block as it was read.
//
// A save never overwrites in silence what it did not see: the host writes only
// while the file still has the stamp last read or written, and the user is
// asked before another program's change, unreadable bytes or characters the
// file's encoding cannot hold are given up.
import type { Text } from "@codemirror/state";
import { baseAtSave, differsFrom, savedPoint, type SavedPoint } from "../../editor/unsaved_comparison";
import { invoke, type FileStamp, type SaveFileResult } from "../../shared/host";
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
import { whileWriting } from "./saves_in_flight";
import { forgetRecoveryOfActiveTab } from "./recovery_writer";
import { pickSavePath } from "./dialogs";
import { isInsideWorkspace, loadWorkspace, refreshWorkspace } from "./workspace_actions";

export type SaveResult =
  | { status: "saved" | "cancelled" | "noop" }
  | { status: "needs-extra-keys-confirm"; extraKeys: string[] }
  // The file on disk is no longer what was read or written last.
  | { status: "needs-overwrite-confirm" }
  // The file held bytes UTF-8 could not read; writing loses them.
  | { status: "needs-invalid-bytes-confirm"; count: number }
  // The text holds a character the file's encoding cannot represent.
  | { status: "needs-utf8-confirm"; encoding: LegacyEncoding };

export type LegacyEncoding = "shift_jis" | "euc-jp";

export interface SaveOptions {
  // The user agreed that a rewrite drops the keys outside the template.
  confirmedExtraKeys?: boolean;
  // The user agreed to overwrite another program's change.
  confirmedOverwrite?: boolean;
  // The user agreed that the unreadable bytes are lost.
  confirmedInvalidBytes?: boolean;
  // The user agreed to write UTF-8 instead of the file's own encoding.
  confirmedUtf8?: boolean;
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

export function isLegacyEncoding(encoding: string): encoding is LegacyEncoding {
  return encoding === "shift_jis" || encoding === "euc-jp";
}

// How the bytes go to disk. UTF-8 files are written as UTF-8 with LF, as
// they always were; a legacy file keeps its encoding and line endings, so an
// unchanged save gives back the same bytes.
interface WriteFormat {
  encoding?: LegacyEncoding;
  eol?: DocumentFields["eol"];
}

function writeFormat(doc: Pick<DocumentFields, "encoding" | "eol">, asUtf8: boolean): WriteFormat {
  return !asUtf8 && isLegacyEncoding(doc.encoding) ? { encoding: doc.encoding, eol: doc.eol } : {};
}

// A Stamp: the file must still be so. null: the file must not exist (it was
// removed while open, and writing brings it back). Absent: no check (a path
// the user just picked in the save dialog, which asked about overwriting).
type ExpectedStamp = FileStamp | null | undefined;

async function writeDocument(path: string, text: string, format: WriteFormat, expectedStamp: ExpectedStamp) {
  const args: Record<string, unknown> = { path, content: normalizeForWrite(text), ...format };
  if (expectedStamp !== undefined) args.expectedStamp = expectedStamp;
  return whileWriting(path, () => invoke<SaveFileResult>("save_file", args));
}

function expectedStampOf(doc: DocumentFields, options: SaveOptions): ExpectedStamp {
  if (options.confirmedOverwrite || doc.path === null) return undefined;
  if (doc.missingOnDisk) return null;
  return doc.stamp ?? undefined;
}

// The editor's text as the save takes it, with what the unsaved comparison
// knew of it then; null without an editor.
interface TakenText {
  body: Text;
  point: SavedPoint | null;
}

function takeText(view: EditorViewRef, fallback: Text): TakenText {
  return { body: currentText(view, fallback), point: view.current ? savedPoint(view.current.state) : null };
}

// From now on the unsaved mark compares the editor with the written text at
// the cost of the edits made since (see unsaved_comparison.ts), not of the
// whole document. True when the editor still shows the saved document.
function compareWithWritten(view: EditorViewRef, { point }: TakenText): boolean {
  const editor = view.current;
  const effect = editor && point ? baseAtSave(editor.state, point) : null;
  if (editor && effect) editor.dispatch({ effects: effect });
  return effect !== null;
}

function markWritten(
  view: EditorViewRef,
  path: string,
  taken: TakenText,
  block: WrittenBlock,
  stamp: FileStamp,
  format: WriteFormat,
): void {
  const { body } = taken;
  const stillShown = compareWithWritten(view, taken);
  const store = DocumentStore.getState();
  // A legacy file written as UTF-8 is a UTF-8 file with LF from now on.
  if (format.encoding === undefined && isLegacyEncoding(store.encoding)) store.patch({ encoding: "utf-8", eol: "lf" });
  store.markSaved({ path, displayName: baseName(path), body, ...block, stamp });
  // Keys typed while the file was being written are not in it: the mark
  // stays, or closing the tab now would not ask and lose them.
  if (stillShown && view.current) store.syncDirty(differsFrom(view.current.state, body));
  syncActiveTab(body);
}

// Works from the document as it stood when the save began: the dialog wait
// may let other events run.
export async function save(view: EditorViewRef = NO_EDITOR_VIEW, options: SaveOptions = {}): Promise<SaveResult> {
  const doc = DocumentStore.getState();
  if (!hasUnsavedChanges(doc)) return { status: "noop" };
  const taken = takeText(view, doc.loadedBody);
  const { body } = taken;
  const knowledge = asKnowledge(doc.frontmatter);
  const mustRewrite = knowledge !== null && (doc.fmDirty || doc.isNew);
  if (mustRewrite && !options.confirmedExtraKeys) {
    const extraKeys = findExtraKeys(doc.frontmatterText);
    if (extraKeys.length > 0) return { status: "needs-extra-keys-confirm", extraKeys };
  }
  if (doc.replacements > 0 && !options.confirmedInvalidBytes) {
    return { status: "needs-invalid-bytes-confirm", count: doc.replacements };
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
  const format = writeFormat(doc, options.confirmedUtf8 === true);
  const text = block.frontmatterText + body.toString();
  const answer = await writeDocument(target, text, format, expectedStampOf(doc, options));
  if (answer.status === "changed-on-disk") return { status: "needs-overwrite-confirm" };
  if (answer.status === "unmappable" && format.encoding) return { status: "needs-utf8-confirm", encoding: format.encoding };
  if (answer.status !== "saved") return CANCELLED;
  markWritten(view, target, taken, block, answer.stamp, format);
  // The written text needs no recovery copy any more.
  await forgetRecoveryOfActiveTab();
  // A new file inside the workspace should appear in the explorer; one saved
  // elsewhere leaves the workspace alone.
  if (doc.isNew && isInsideWorkspace(target)) await refreshWorkspace();
  return SAVED;
}

// Always writes, changed or not, and always UTF-8 with LF (a legacy file's
// tab becomes UTF-8): the new file replaces nothing the user has not just
// chosen to replace in the dialog. A knowledge block is rewritten in
// canonical form without asking: keys outside the template do not travel to
// a new file.
export async function saveAs(view: EditorViewRef = NO_EDITOR_VIEW): Promise<SaveResult> {
  const doc = DocumentStore.getState();
  const target = await pickSavePath(proposedSaveAsName(doc));
  if (target === null) return CANCELLED;
  const taken = takeText(view, doc.loadedBody);
  const { body } = taken;
  const knowledge = asKnowledge(doc.frontmatter);
  const block: WrittenBlock =
    knowledge === null
      ? { frontmatterText: doc.frontmatterText, frontmatter: doc.frontmatter }
      : rewrittenBlock(knowledge, nowTimestamp());
  const answer = await writeDocument(target, block.frontmatterText + body.toString(), {}, undefined);
  if (answer.status !== "saved") return CANCELLED;
  markWritten(view, target, taken, block, answer.stamp, {});
  await forgetRecoveryOfActiveTab();
  // A file saved outside the open folder takes the user there.
  if (isInsideWorkspace(target)) await refreshWorkspace();
  else await loadWorkspace(dirName(target));
  return SAVED;
}
