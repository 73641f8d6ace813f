// What a tab shows: its name with the unsaved mark, and a tooltip naming the
// file (a new document has no file, so its name stands in).

export const UNSAVED_MARK = "● ";

export interface TabLabelInput {
  path: string | null;
  displayName: string;
  dirty: boolean;
  fmDirty: boolean;
  isNew: boolean;
}

// A new document is unsaved from the moment it exists, before any edit.
export function tabName(tab: TabLabelInput): string {
  const unsaved = tab.dirty || tab.fmDirty || tab.isNew;
  return (unsaved ? UNSAVED_MARK : "") + tab.displayName;
}

export function tabTooltip(tab: TabLabelInput): string {
  return tab.path ?? tab.displayName;
}
