// The Markdown file named on the command line, handed over once per process.
import { invoke } from "../../shared/host";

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
