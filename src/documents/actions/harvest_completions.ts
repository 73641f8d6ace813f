// Fills the frontmatter form's suggestion lists from the knowledge documents
// in one folder of the workspace. Runs in the background after a file opens;
// when two runs overlap, the one finishing last sets the lists.
import { invoke, type FrontmatterReadResult, type WorkspaceNode } from "../../shared/host";
import { dirName } from "../../shared/paths";
import { LayoutStore } from "../../workbench/layout_store";
import { splitFrontmatter } from "../frontmatter/frontmatter";
import { CompletionStore, type CompletionLists } from "./completion_store";

// Reading every sibling of a huge folder would stall the window for seconds.
export const COMPLETION_SCAN_LIMIT = 300;

// The files of the tree that stand directly in `folder`, in tree order.
export function collectSiblingFiles(node: WorkspaceNode, folder: string): string[] {
  const found: string[] = [];
  const walk = (n: WorkspaceNode) => {
    if (n.kind === "file") {
      if (dirName(n.path) === folder) found.push(n.path);
      return;
    }
    for (const child of n.children ?? []) walk(child);
  };
  walk(node);
  return found;
}

export function truncationWarning(count: number): string {
  return `補完候補：同階層 .md が ${count} 件。先頭 ${COMPLETION_SCAN_LIMIT} 件のみ走査します。`;
}

// Duplicates dropped; sorted by UTF-16 code units, which is what sort() does
// without a comparator (no locale collation, so the order is the same everywhere).
function uniqueSorted(values: string[]): string[] {
  return [...new Set(values)].sort();
}

// The lists the knowledge documents among these texts offer. Each text is a
// document's start; only its frontmatter block is looked at.
export function completionsFromTexts(texts: readonly string[]): CompletionLists {
  const categories: string[] = [];
  const products: string[] = [];
  const tags: string[] = [];
  for (const text of texts) {
    const { frontmatter } = splitFrontmatter(text);
    if (frontmatter?.kind !== "knowledge-md") continue;
    // trim() strips exactly the white space the frontmatter writer knows;
    // the category is kept as written, so " a" and "a" stay two suggestions.
    if (frontmatter.category.trim() !== "") categories.push(frontmatter.category);
    products.push(...frontmatter.products);
    tags.push(...frontmatter.tags);
  }
  return { categories: uniqueSorted(categories), products: uniqueSorted(products), tags: uniqueSorted(tags) };
}

// Only each file's frontmatter block is read: a large sibling costs no more
// than a small one.
async function readFrontmatterBlocks(paths: string[]): Promise<string[]> {
  const blocks: string[] = [];
  for (const path of paths) {
    try {
      const { frontmatter } = await invoke<FrontmatterReadResult>("read_frontmatter", { path });
      if (frontmatter !== null) blocks.push(frontmatter);
    } catch {
      // An unreadable sibling only means fewer suggestions.
    }
  }
  return blocks;
}

// With a path: that file's folder, the file itself left out. Without one (a
// new document has no file): the workspace root.
export async function harvestCompletions(path: string | null): Promise<void> {
  const workspace = LayoutStore.getState().workspace;
  if (!workspace) {
    CompletionStore.getState().clear();
    return;
  }
  const folder = path === null ? workspace.rootPath : dirName(path);
  const siblings = collectSiblingFiles(workspace.fileTree, folder).filter((p) => p !== path);
  if (siblings.length > COMPLETION_SCAN_LIMIT) console.warn(truncationWarning(siblings.length));
  const blocks = await readFrontmatterBlocks(siblings.slice(0, COMPLETION_SCAN_LIMIT));
  CompletionStore.getState().setCompletions(completionsFromTexts(blocks));
}
