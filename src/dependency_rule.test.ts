// The page's folders depend one way, from the top of this table down: a file
// may import from its own folder and from folders of a lower rank. Folders
// of the same rank are siblings and never import each other. The one import
// upward is the store contract: the file actions put the opened folder into
// the window's LayoutStore, which therefore imports nothing but the ground
// floor. Tests stand outside the rule: they may use any layer's test support
// and check how layers meet.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// Lowest first; the folders on one line are siblings.
const LAYERS: readonly (readonly string[])[] = [
  ["shared"],
  ["editor"],
  ["documents/frontmatter"],
  ["documents/tabs"],
  ["documents/actions"],
  ["documents/testing"],
  ["workbench"],
  ["workbench/bars", "workbench/sidebars", "workbench/frontmatter_panel", "workbench/dialogs"],
  ["workbench/shell"],
  ["bench"],
];

const STORE_CONTRACT = { from: "documents/", to: "workbench/layout_store.ts", toImports: "shared" };
const TEST_FILE = /\.(test|bench)\.tsx?$/;

// Only the store wrapper may import the store library.
const STORE_LIBRARY = /^zustand(\/|$)/;
const STORE_WRAPPER = "shared/observable_store.ts";

const SRC = dirname(fileURLToPath(import.meta.url));
// `import … from "x"`, `export … from "x"`, `import "x"` and `import("x")`.
const SPECIFIER =
  /(?:^|\n)\s*(?:import|export)\s[^;]*?\sfrom\s*["']([^"']+)["']|(?:^|\n)\s*import\s*["']([^"']+)["']|\bimport\(\s*["']([^"']+)["']\s*\)/g;
const RESOLVED_ENDINGS = ["", ".ts", ".tsx", "/index.ts"];

/** The layer a file belongs to: the deepest folder of the table holding it. */
function layerOf(file: string): { folder: string; rank: number } | null {
  let found: { folder: string; rank: number } | null = null;
  LAYERS.forEach((folders, rank) => {
    for (const folder of folders) {
      const inside = dirname(file) === folder || dirname(file).startsWith(`${folder}/`);
      if (inside && (!found || folder.length > found.folder.length)) found = { folder, rank };
    }
  });
  return found;
}

/** Whether `from` may import `to` (paths below src/). */
function mayImport(from: string, to: string): boolean {
  const source = layerOf(from);
  const target = layerOf(to);
  if (!source || !target || TEST_FILE.test(from)) return true;
  if (from === STORE_CONTRACT.to) return target.folder === STORE_CONTRACT.toImports;
  if (source.folder === target.folder) return true;
  if (target.rank < source.rank) return true;
  return from.startsWith(STORE_CONTRACT.from) && to === STORE_CONTRACT.to;
}

function pageFiles(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return name === "host" && folder === SRC ? [] : pageFiles(path);
    return /\.tsx?$/.test(name) ? [relative(SRC, path)] : [];
  });
}

function importsOf(file: string): string[] {
  const text = readFileSync(join(SRC, file), "utf8");
  return [...text.matchAll(SPECIFIER)].map((match) => match[1] ?? match[2] ?? match[3]);
}

function resolveRelative(file: string, specifier: string): string | null {
  const base = resolve(SRC, dirname(file), specifier);
  for (const ending of RESOLVED_ENDINGS) {
    const candidate = base + ending;
    try {
      if (statSync(candidate).isFile()) return relative(SRC, candidate);
    } catch {
      // not this ending
    }
  }
  return null;
}

function violations(): string[] {
  const found: string[] = [];
  for (const file of pageFiles(SRC)) {
    // Files directly in src/ are checks over the whole page, like this one.
    if (dirname(file) !== "." && !layerOf(file)) found.push(`${file} lies in no folder of the rule's table`);
    for (const specifier of importsOf(file)) {
      if (STORE_LIBRARY.test(specifier) && file !== STORE_WRAPPER) found.push(`${file} imports ${specifier}`);
      if (!specifier.startsWith(".")) continue;
      const target = resolveRelative(file, specifier);
      if (target === null) found.push(`${file} imports ${specifier}, which is no file`);
      else if (!mayImport(file, target)) found.push(`${file} imports ${target}`);
    }
  }
  return found;
}

describe("the page's dependency rule", () => {
  it.each([
    ["editor/create_editor_state.ts", "shared/observable_store.ts", true],
    ["editor/create_editor_state.ts", "workbench/layout_store.ts", false],
    ["editor/preview/headings.ts", "documents/tabs/document_store.ts", false],
    ["documents/tabs/tab_operations.ts", "editor/outline/index.ts", true],
    ["documents/frontmatter/frontmatter.ts", "documents/tabs/document_store.ts", false],
    ["documents/actions/workspace_actions.ts", "workbench/layout_store.ts", true],
    ["documents/actions/workspace_actions.ts", "workbench/shell/shell_actions.ts", false],
    ["workbench/layout_store.ts", "documents/tabs/document_store.ts", false],
    ["workbench/layout_store.ts", "editor/settings_store.ts", false],
    ["workbench/layout_store.ts", "shared/observable_store.ts", true],
    ["editor/markdown_support.test.ts", "bench/bare_editor_state.ts", true],
    ["workbench/bars/Toolbar.tsx", "workbench/layout_store.ts", true],
    ["workbench/bars/Toolbar.tsx", "workbench/dialogs/HelpDialog.tsx", false],
    ["workbench/shell/AppShell.tsx", "workbench/bars/Toolbar.tsx", true],
    ["bench/bench_entry.ts", "workbench/shell/main.tsx", true],
  ])("%s may import %s: %s", (from, to, allowed) => {
    expect(mayImport(from, to)).toBe(allowed);
  });

  it("holds for every import of the page, and only the store wrapper imports the store library", () => {
    expect(violations()).toEqual([]);
  });
});
