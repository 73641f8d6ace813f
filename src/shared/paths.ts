// Paths arrive in the system's own form, Windows or POSIX, and are never
// normalised; these helpers only cut them at the last separator of either kind.

const TRAILING_SEPARATORS = /[\\/]+$/;

function withoutTrailingSeparators(path: string): string {
  return path.replace(TRAILING_SEPARATORS, "");
}

function lastSeparatorIndex(path: string): number {
  return Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
}

/** The last segment: "a.md" for "C:\notes\a.md", "notes" for "C:\notes\", "" for "/". */
export function baseName(path: string): string {
  const trimmed = withoutTrailingSeparators(path);
  return trimmed.slice(lastSeparatorIndex(trimmed) + 1);
}

/** Everything before the last segment, without the separator: "C:" for "C:\a.md", "" for "a.md". */
export function dirName(path: string): string {
  const trimmed = withoutTrailingSeparators(path);
  const index = lastSeparatorIndex(trimmed);
  return index < 0 ? "" : trimmed.slice(0, index);
}
