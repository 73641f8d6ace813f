// The Markdown file named on the command line, handed over once per process.
import { invoke } from "../../shared/host";
import type { OpenedDocument } from "../tabs/document_snapshot";
import { readDocument } from "./read_document";

// Start-up must reach the editor whatever happens here: a failing host call
// counts as "no file given" and is not logged.
export async function fetchStartupOpenPath(): Promise<string | null> {
  try {
    const path = await invoke<unknown>("take_startup_open_path");
    return typeof path === "string" ? path : null;
  } catch {
    return null;
  }
}

// The start-up file and its reading, which may have begun long before the
// file is shown.
export interface StartupFile {
  path: string;
  reading: Promise<OpenedDocument>;
}

let prefetched: Promise<StartupFile | null> | null = null;

function askForStartupFile(): Promise<StartupFile | null> {
  return fetchStartupOpenPath().then((path) => {
    if (path === null) return null;
    const reading = readDocument(path);
    // Awaited when the file is shown, which reports a failure; until then a
    // failed read is no unhandled rejection.
    reading.catch(() => undefined);
    return { path, reading };
  });
}

// Asks for the start-up file and has the host read it while the page is
// still building its first frame; takeStartupFile hands it over later.
export function prefetchStartupFile(): void {
  prefetched ??= askForStartupFile();
}

// The prefetched start-up file, or a fresh ask when none was made. Once:
// the host hands the path over only once either way.
export function takeStartupFile(): Promise<StartupFile | null> {
  const taken = prefetched ?? askForStartupFile();
  prefetched = null;
  return taken;
}
