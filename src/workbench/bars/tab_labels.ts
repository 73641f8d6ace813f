// What a tab shows: its name with the unsaved mark, and a tooltip naming the
// file (a new document has no file, so its name stands in). A file gone
// from disk says so in both.
import { MISSING_ON_DISK } from "./status_labels";

export const UNSAVED_MARK = "● ";

export interface TabLabelInput {
  path: string | null;
  displayName: string;
  dirty: boolean;
  fmDirty: boolean;
  isNew: boolean;
  missingOnDisk: boolean;
}

// A new document is unsaved from the moment it exists, before any edit.
export function tabName(tab: TabLabelInput): string {
  const unsaved = tab.dirty || tab.fmDirty || tab.isNew;
  const missing = tab.missingOnDisk ? `（${MISSING_ON_DISK}）` : "";
  return (unsaved ? UNSAVED_MARK : "") + tab.displayName + missing;
}

export function tabTooltip(tab: TabLabelInput): string {
  const name = tab.path ?? tab.displayName;
  return tab.missingOnDisk ? `${name}\n${MISSING_ON_DISK}` : name;
}
