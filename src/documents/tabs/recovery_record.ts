// The copy of a tab's unsaved work kept in the state folder, so that a crash
// or a kill loses at most the last couple of seconds of typing. The record
// holds the document's whole text (the frontmatter block as a save would
// write it, then the body) and what the tab needs to stand again as it was.
import { Text } from "@codemirror/state";
import { textOf } from "../../editor/document_text";
import type { FileStamp } from "../../shared/host";
import { sameStamp } from "./file_stamp";
import { splitDocumentText } from "../frontmatter/frontmatter";
import { writeKnowledgeFrontmatter } from "../frontmatter/knowledge_writer";
import type { DocumentEncoding, DocumentEol, DocumentSnapshot } from "../tabs/document_snapshot";
import { tabFields } from "../tabs/tab_records";
import { workingBodyOf } from "../tabs/live_working_body";
import type { TabRecord } from "../tabs/tab_store";

export interface RecoveryRecord {
  tabId: string;
  path: string | null;
  displayName: string;
  text: string;
  // The frontmatter form had unsaved edits (a save rewrites the block).
  frontmatterEdited: boolean;
  isNew: boolean;
  encoding: DocumentEncoding;
  eol: DocumentEol;
  // The file as it was when the unsaved work began: saving asks before
  // overwriting anything newer.
  stamp: FileStamp | null;
  savedAt: string;
}

export const RECOVERY_FOLDER = "recovery";

export function recoveryName(tabId: string): string {
  return `${RECOVERY_FOLDER}/${tabId}.json`;
}

// The block a save would write: an edited or new knowledge block in its
// canonical form, any other as it was read.
function blockOf(tab: TabRecord): string {
  const fm = tab.frontmatter;
  if (fm?.kind === "knowledge-md" && (tab.fmDirty || tab.isNew)) return writeKnowledgeFrontmatter(fm);
  return tab.frontmatterText;
}

// Everything a tab's record holds but its body and the time, the block as a
// save would write it.
export function recoveryFieldsOf(tab: TabRecord) {
  return {
    tabId: tab.id,
    path: tab.path,
    displayName: tab.displayName,
    block: blockOf(tab),
    frontmatterEdited: tab.fmDirty,
    isNew: tab.isNew,
    encoding: tab.encoding,
    eol: tab.eol,
    stamp: tab.stamp,
  };
}

export function recoveryRecordOf(tab: TabRecord, now: Date): RecoveryRecord {
  const { block, ...fields } = recoveryFieldsOf(tab);
  return { ...fields, text: block + workingBodyOf(tab).toString(), savedAt: now.toISOString() };
}

const TAB_ID = /^[A-Za-z0-9_-]{1,64}$/;

function isStampOrNull(value: unknown): boolean {
  if (value === null) return true;
  const s = value as Partial<FileStamp> | undefined;
  return typeof s === "object" && typeof s?.size === "number" && typeof s.mtimeNs === "string";
}

// A record written by this program, or null for anything else: a damaged or
// foreign file is never taken for the user's text.
export function parseRecoveryRecord(json: string): RecoveryRecord | null {
  let value: Partial<RecoveryRecord>;
  try {
    value = JSON.parse(json) as Partial<RecoveryRecord>;
  } catch {
    return null;
  }
  const ok =
    typeof value === "object" &&
    value !== null &&
    typeof value.tabId === "string" &&
    TAB_ID.test(value.tabId) &&
    (value.path === null || typeof value.path === "string") &&
    typeof value.displayName === "string" &&
    typeof value.text === "string" &&
    isStampOrNull(value.stamp);
  if (!ok) return null;
  return {
    tabId: value.tabId!,
    path: value.path ?? null,
    displayName: value.displayName!,
    text: value.text!,
    frontmatterEdited: value.frontmatterEdited === true,
    isNew: value.isNew === true,
    encoding: value.encoding ?? "utf-8",
    eol: value.eol ?? "lf",
    stamp: value.stamp ?? null,
    savedAt: typeof value.savedAt === "string" ? value.savedAt : "",
  };
}

// The tab a record stands for, unsaved. `onDisk` is the file as it is now
// (its body is the baseline the unsaved mark compares against), or null
// when it is gone or never existed.
export function recoveredTab(record: RecoveryRecord, onDisk: DocumentSnapshot | null): TabRecord {
  const { frontmatter, frontmatterText, body } = splitDocumentText(textOf(record.text));
  const snapshot: DocumentSnapshot = {
    path: record.path,
    displayName: record.displayName,
    loadedBody: onDisk?.loadedBody ?? Text.empty,
    frontmatterText,
    frontmatter,
    encoding: record.encoding,
    eol: record.eol,
    replacements: 0,
    stamp: record.stamp,
    // Changed since the work began: the bar offers the disk's version.
    outsideChange: onDisk !== null && !sameStamp(onDisk.stamp, record.stamp) ? onDisk.stamp : null,
    keptStamp: null,
    missingOnDisk: record.path !== null && onDisk === null,
    dirty: !record.isNew,
    fmDirty: record.frontmatterEdited,
    isNew: record.isNew,
  };
  return { id: record.tabId, ...tabFields(snapshot, body) };
}
