// Comparing what the host reports about files on disk.
import type { FileStamp } from "../../shared/host";

// The same file in the same state: a change of size, time or identity (a
// file replaced by a rename gets a new inode) makes them differ.
export function sameStamp(a: FileStamp | null, b: FileStamp | null): boolean {
  if (a === null || b === null) return a === b;
  return a.size === b.size && a.mtimeNs === b.mtimeNs && a.dev === b.dev && a.ino === b.ino;
}

// The same file, whatever path led to it (a symbolic link, a second spelling).
export function sameFile(a: FileStamp | null, b: FileStamp | null): boolean {
  return a !== null && b !== null && a.dev === b.dev && a.ino === b.ino;
}
