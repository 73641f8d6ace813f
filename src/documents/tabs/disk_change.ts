// What a file's stamp on disk means for its tab. The stamp last read or
// written is the tab's own: finding it again is our own save coming back
// (or nothing at all), never a change.
import type { FileStamp } from "../../shared/host";
import type { DocumentSnapshot } from "../tabs/document_snapshot";
import { hasUnsavedChanges } from "../tabs/document_store";
import { sameStamp } from "./file_stamp";

export type DiskView = Pick<
  DocumentSnapshot,
  "path" | "stamp" | "outsideChange" | "keptStamp" | "missingOnDisk" | "dirty" | "fmDirty" | "isNew"
>;

export type DiskChange =
  // Nothing to do.
  | { kind: "none" }
  // The file is as we left it again: any bar or missing mark goes.
  | { kind: "settled" }
  // The file changed and the tab holds nothing unsaved: read it again.
  | { kind: "reload" }
  // The file changed under unsaved work: the user decides.
  | { kind: "ask"; stamp: FileStamp }
  // The file was removed or renamed away.
  | { kind: "missing" };

export function judgeDiskChange(tab: DiskView, onDisk: FileStamp | null): DiskChange {
  // Without a file, or without a stamp to compare with, nothing can be told.
  if (tab.path === null || tab.stamp === null) return { kind: "none" };
  if (onDisk === null) return tab.missingOnDisk ? { kind: "none" } : { kind: "missing" };
  if (sameStamp(onDisk, tab.stamp)) {
    return tab.missingOnDisk || tab.outsideChange !== null ? { kind: "settled" } : { kind: "none" };
  }
  // Already asked about this very version, or the user chose to keep editing.
  if (sameStamp(onDisk, tab.outsideChange) || sameStamp(onDisk, tab.keptStamp)) return { kind: "none" };
  return hasUnsavedChanges(tab) ? { kind: "ask", stamp: onDisk } : { kind: "reload" };
}
