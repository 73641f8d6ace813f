// The project's version, set in one place: `project(velora_md VERSION x.y.z)`
// in the root CMakeLists.txt. The page's build and its tests read it from
// there, so the help dialog shows what the package and the host say.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

export const CMAKE_LISTS = fileURLToPath(new URL("../CMakeLists.txt", import.meta.url));

/** The VERSION of the `project(velora_md …)` call in a CMakeLists text. */
export function projectVersionIn(cmakeLists: string): string {
  const found = /\bproject\(\s*velora_md\b[^)]*?\bVERSION\s+(\d+\.\d+\.\d+)\b/.exec(cmakeLists);
  if (!found) throw new Error("CMakeLists.txt: no `project(velora_md VERSION x.y.z)`");
  return found[1];
}

export function readProjectVersion(): string {
  return projectVersionIn(readFileSync(CMAKE_LISTS, "utf8"));
}
