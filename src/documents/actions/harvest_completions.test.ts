// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { WorkspaceNode } from "../../shared/host";
import { LayoutStore } from "../../workbench/layout_store";
import { DocumentStore } from "../tabs/document_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { CompletionStore } from "./completion_store";
import { collectSiblingFiles, COMPLETION_SCAN_LIMIT, completionsFromTexts, harvestCompletions } from "./harvest_completions";
import { newKnowledgeDocument, newPlainDocument } from "./new_documents";
import { loadWorkspace } from "./workspace_actions";

let host: FakeHost;
const lists = () => {
  const { categories, products, tags } = CompletionStore.getState();
  return { categories, products, tags };
};

function knowledgeText(category: string, products: string, tags: string): string {
  return `---\nid: x\ntitle: t\ncategory: ${category}\nproducts: ${products}\ntags: ${tags}\ncreated_at: c\nupdated_at: u\n---\n`;
}

beforeEach(() => {
  resetStores();
  host = installFakeHost();
});
afterEach(() => vi.restoreAllMocks());

describe("collectSiblingFiles", () => {
  const file = (path: string): WorkspaceNode => ({ name: path, path, kind: "file" });
  const tree: WorkspaceNode = {
    name: "n",
    path: "/n",
    kind: "directory",
    children: [
      { name: "sub", path: "/n/sub", kind: "directory", children: [file("/n/sub/x.md")] },
      { name: "empty", path: "/n/empty", kind: "directory" },
      file("/n/b.md"),
      file("/n/a.md"),
    ],
  };

  it("walks depth-first in listed order and keeps only files directly in the folder", () => {
    expect(collectSiblingFiles(tree, "/n")).toEqual(["/n/b.md", "/n/a.md"]);
    expect(collectSiblingFiles(tree, "/n/sub")).toEqual(["/n/sub/x.md"]);
    expect(collectSiblingFiles(tree, "/n/su")).toEqual([]);
  });
});

describe("harvestCompletions", () => {
  it("reads the siblings in tree order, leaving out the file itself and other folders", async () => {
    host
      .addFile("/n/b.md", knowledgeText("B", "[]", "[]"))
      .addFile("/n/a.md", knowledgeText("A", "[]", "[]"))
      .addFile("/n/self.md", knowledgeText("self", "[]", "[]"))
      .addFile("/n/sub/c.md", knowledgeText("C", "[]", "[]"));
    await loadWorkspace("/n");
    await harvestCompletions("/n/self.md");
    expect(host.callsOf("read_frontmatter").map((a) => a.path)).toEqual(["/n/a.md", "/n/b.md"]);
    expect(host.callsOf("read_file")).toEqual([]);
    expect(lists().categories).toEqual(["A", "B"]);
  });

  it("merges, de-duplicates and sorts by UTF-16 code units", async () => {
    host
      .addFile("/n/1.md", knowledgeText("b", "[Ｘ, x]", "[b, B, 😀]"))
      .addFile("/n/2.md", knowledgeText("' a'", "[x]", "[\uFF61, a, b]"))
      .addFile("/n/3.md", knowledgeText("a", "[]", "[é]"))
      .addFile("/n/4.md", "no frontmatter")
      .addFile("/n/5.md", "---\ntitle: generic\n---\n");
    await loadWorkspace("/n");
    await harvestCompletions(null);
    expect(lists()).toEqual({
      // " a" and "a" differ only by white space: both are offered.
      categories: [" a", "a", "b"],
      products: ["x", "Ｘ"],
      tags: ["B", "a", "b", "é", "😀", "\uFF61"],
    });
  });

  it.each(['""', "'  '", "'\u3000'"])("does not suggest the blank category %s", async (category) => {
    host.addFile("/n/1.md", knowledgeText(category, "[]", "[t]"));
    await loadWorkspace("/n");
    await harvestCompletions(null);
    expect(lists()).toEqual({ categories: [], products: [], tags: ["t"] });
  });

  it("skips files it cannot read", async () => {
    host.addFile("/n/1.md", knowledgeText("ok", "[]", "[]"));
    await loadWorkspace("/n");
    const { fileTree } = LayoutStore.getState().workspace!;
    const gone: WorkspaceNode = { name: "0.md", path: "/n/0.md", kind: "file" };
    LayoutStore.getState().setWorkspace({ rootPath: "/n", fileTree: { ...fileTree, children: [gone, ...fileTree.children!] }, loadedAt: 0 });
    await harvestCompletions(null);
    expect(lists().categories).toEqual(["ok"]);
  });

  it("replaces all three lists, so a folder without knowledge documents empties them", async () => {
    CompletionStore.getState().setCompletions({ categories: ["old"], products: ["old"], tags: ["old"] });
    host.addFile("/n/1.md", "plain");
    await loadWorkspace("/n");
    await harvestCompletions(null);
    expect(lists()).toEqual({ categories: [], products: [], tags: [] });
  });

  it("clears the lists when no workspace is open", async () => {
    CompletionStore.getState().setCompletions({ tags: ["old"] });
    await harvestCompletions("/n/a.md");
    expect(lists().tags).toEqual([]);
    expect(host.calls).toEqual([]);
  });

  it("reads only the first 300 siblings and warns with the count", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const name = (i: number) => `/n/f${String(i).padStart(3, "0")}.md`;
    for (let i = 0; i <= COMPLETION_SCAN_LIMIT + 1; i++) host.addFile(name(i), knowledgeText(`c${i}`, "[]", "[]"));
    await loadWorkspace("/n");
    await harvestCompletions(name(0));
    expect(warn.mock.calls).toEqual([["補完候補：同階層 .md が 301 件。先頭 300 件のみ走査します。"]]);
    const read = host.callsOf("read_frontmatter").map((a) => a.path);
    expect(read).toHaveLength(300);
    expect(read[0]).toBe(name(1));
    expect(read[299]).toBe(name(300));
  });

  it("does not warn at exactly 300 siblings", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    for (let i = 0; i < COMPLETION_SCAN_LIMIT; i++) host.addFile(`/n/f${i}.md`, "x");
    await loadWorkspace("/n");
    await harvestCompletions(null);
    expect(warn).not.toHaveBeenCalled();
  });
});

describe("harvesting from the frontmatter blocks alone", () => {
  // Every way a file's start can look: the suggestions must be the ones the
  // whole texts give.
  const fixture: Record<string, string> = {
    "/n/lf.md": knowledgeText("lf", "[p1]", "[t1]") + "body\n---\nmore\n",
    "/n/crlf.md": knowledgeText("crlf", "[p2]", "[t2, t1]").replace(/\n/g, "\r\n") + "body\r\n",
    "/n/bom.md": "\uFEFF" + knowledgeText("bom", "[]", "[t3]"),
    "/n/body-dashes.md": "# no block\n---\n" + knowledgeText("not-a-block", "[]", "[]"),
    "/n/unterminated.md": "---\nid: x\ncategory: open\n",
    "/n/generic.md": "---\ntitle: generic\ntags: [g]\n---\n",
    "/n/bad-yaml.md": "---\n: [\n---\n",
    "/n/empty.md": "",
  };

  it("gives the suggestions the whole texts give", async () => {
    for (const [path, text] of Object.entries(fixture)) host.addFile(path, text);
    await loadWorkspace("/n");
    await harvestCompletions(null);
    const wholeTexts = Object.keys(fixture)
      .sort()
      .map((path) => host.files.get(path)!.replace(/^\uFEFF/, "").replace(/\r\n?/g, "\n"));
    expect(lists()).toEqual(completionsFromTexts(wholeTexts));
    expect(lists()).toEqual({ categories: ["bom", "crlf", "lf"], products: ["p1", "p2"], tags: ["t1", "t2", "t3"] });
  });

  it("skips a block that does not close within the first 64 KB", async () => {
    const long = knowledgeText("long", "[]", `[${"x".repeat(70 * 1024)}]`);
    host.addFile("/n/long.md", long).addFile("/n/short.md", knowledgeText("short", "[]", "[]"));
    await loadWorkspace("/n");
    await harvestCompletions(null);
    expect(lists().categories).toEqual(["short"]);
  });
});

describe("new documents", () => {
  it("a new knowledge document gets its name, one LF, one time stamp, a fresh id, and root suggestions", async () => {
    host.addFile("/n/1.md", knowledgeText("root", "[]", "[]")).addFile("/n/sub/2.md", knowledgeText("sub", "[]", "[]"));
    await loadWorkspace("/n");
    await newKnowledgeDocument();
    const doc = DocumentStore.getState();
    expect(doc).toMatchObject({ displayName: "未保存のナレッジ MD", loadedBody: "\n", isNew: true, path: null });
    const fm = doc.frontmatter;
    if (fm?.kind !== "knowledge-md") throw new Error("not knowledge");
    expect(fm).toMatchObject({ title: "", category: "", source: "", products: [], tags: [] });
    expect(fm.createdAt).toBe(fm.updatedAt);
    expect(fm.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
    expect(fm.id).toMatch(/^[0-9a-f]{32}$/);
    await vi.waitFor(() => expect(lists().categories).toEqual(["root"]));
  });

  it("a new knowledge document without a workspace empties the suggestions", async () => {
    CompletionStore.getState().setCompletions({ tags: ["old"] });
    await newKnowledgeDocument();
    expect(lists().tags).toEqual([]);
  });

  it("a new plain document has an empty body, no frontmatter, and harvests nothing", async () => {
    await newPlainDocument();
    expect(DocumentStore.getState()).toMatchObject({ displayName: "未保存の MD", loadedBody: "", frontmatter: null, isNew: true });
    expect(host.calls).toEqual([]);
  });
});
