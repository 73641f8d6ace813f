// Paths being written right now. The watcher may report our own write
// before the host's answer brings its new stamp; a check of such a path
// waits for the answer instead of taking the write for someone else's.
const writing = new Map<string, number>();

export async function whileWriting<T>(path: string, write: () => Promise<T>): Promise<T> {
  writing.set(path, (writing.get(path) ?? 0) + 1);
  try {
    return await write();
  } finally {
    const left = (writing.get(path) ?? 1) - 1;
    if (left === 0) writing.delete(path);
    else writing.set(path, left);
  }
}

export function isBeingWritten(path: string): boolean {
  return writing.has(path);
}
