// @vitest-environment jsdom
import { Text } from "@codemirror/state";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LayoutStore } from "../../workbench/layout_store";
import { DocumentStore } from "../tabs/document_store";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { newKnowledgeDocument, newPlainDocument } from "./new_documents";
import { openPath } from "./open_actions";
import { save, saveAs } from "./save_actions";

const SAVE_TIME = "2025-01-02T03:04:05Z";
const ID = "3f9c0d1e2a4b4c8d9e0f1a2b3c4d5e6f";

// A knowledge block with a comment and a key outside the template.
const KNOWLEDGE_BLOCK = [
  "---",
  "# メモ",
  `id: ${ID}`,
  "title: Hello",
  "author: someone",
  "tags: [a]",
  "created_at: 2024-05-01T10:00:00Z",
  "updated_at: 2024-05-01T10:00:00Z",
  "---",
  "",
].join("\n");

const canonical = (title: string, createdAt: string, updatedAt: string, tags = "[a]") =>
  [
    "---",
    `id: ${ID}`,
    `title: ${title}`,
    'category: ""',
    "products: []",
    `tags: ${tags}`,
    'source: ""',
    `created_at: ${createdAt}`,
    `updated_at: ${updatedAt}`,
    "---",
    "",
  ].join("\n");

let host: FakeHost;
let editor: TestEditor;
const doc = () => DocumentStore.getState();
const written = (path: string) => host.files.get(path);

beforeEach(() => {
  resetStores();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2025-01-02T03:04:05.678Z"));
  host = installFakeHost();
  editor = createTestEditor();
});
afterEach(() => {
  editor.destroy();
  vi.useRealTimers();
});

async function openKnowledge(block = KNOWLEDGE_BLOCK, body = "本文\n") {
  host.addFile("/notes/k.md", block + body);
  await openPath("/notes/k.md", editor.ref);
}

describe("save: when there is nothing to write", () => {
  it("answers noop for a clean document and writes nothing", async () => {
    await openKnowledge();
    expect(await save(editor.ref)).toEqual({ status: "noop" });
    expect(host.callsOf("save_file")).toEqual([]);
  });

  it("answers noop for the sample document (no document open)", async () => {
    editor.type("sample edits");
    expect(await save(editor.ref)).toEqual({ status: "noop" });
  });
});

describe("save: a knowledge document", () => {
  it("with only the body changed patches the updated_at line and keeps everything else", async () => {
    await openKnowledge();
    editor.type("追記");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    const expectedBlock = KNOWLEDGE_BLOCK.replace("updated_at: 2024-05-01T10:00:00Z", `updated_at: ${SAVE_TIME}`);
    expect(written("/notes/k.md")).toBe(expectedBlock + "本文\n追記");
    expect(doc()).toMatchObject({ dirty: false, fmDirty: false, frontmatterText: expectedBlock, loadedBody: "本文\n追記" });
    expect(doc().frontmatter).toMatchObject({ updatedAt: SAVE_TIME });
    expect(TabStore.getState().getActive()).toMatchObject({
      dirty: false,
      savedBody: "本文\n追記",
      workingBody: "本文\n追記",
      frontmatterText: expectedBlock,
    });
  });

  it.each([
    ["no updated_at line", KNOWLEDGE_BLOCK.replace("updated_at: 2024-05-01T10:00:00Z\n", "updated_at : x\n")],
    ["two updated_at lines", KNOWLEDGE_BLOCK.replace("---\n# メモ", "---\n# メモ\nupdated_at:x: 1")],
  ])("with %s rewrites the whole canonical block without asking", async (_case, block) => {
    await openKnowledge(block);
    expect(doc().frontmatter?.kind).toBe("knowledge-md");
    editor.type("!");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    expect(written("/notes/k.md")).toBe(
      canonical("Hello", "2024-05-01T10:00:00Z", SAVE_TIME) + "本文\n!",
    );
  });

  it("with an edited form stops for keys outside the template, then drops them once confirmed", async () => {
    await openKnowledge();
    const fm = doc().frontmatter;
    if (fm?.kind !== "knowledge-md") throw new Error("not knowledge");
    doc().updateFrontmatter({ ...fm, title: "New title" });
    expect(await save(editor.ref)).toEqual({ status: "needs-extra-keys-confirm", extraKeys: ["author"] });
    expect(host.callsOf("save_file")).toEqual([]);
    expect(doc().fmDirty).toBe(true);

    expect(await save(editor.ref, { confirmedExtraKeys: true })).toEqual({ status: "saved" });
    expect(written("/notes/k.md")).toBe(canonical("New title", "2024-05-01T10:00:00Z", SAVE_TIME) + "本文\n");
    expect(doc()).toMatchObject({ fmDirty: false, frontmatterText: canonical("New title", "2024-05-01T10:00:00Z", SAVE_TIME) });
  });

  it("with an edited form and only template keys writes the canonical block at once", async () => {
    await openKnowledge(KNOWLEDGE_BLOCK.replace("author: someone\n", "").replace("# メモ\n", ""));
    const fm = doc().frontmatter;
    if (fm?.kind !== "knowledge-md") throw new Error("not knowledge");
    doc().updateFrontmatter({ ...fm, tags: ["x", "y"] });
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    expect(written("/notes/k.md")).toBe(canonical("Hello", "2024-05-01T10:00:00Z", SAVE_TIME, "[x, y]") + "本文\n");
  });
});

describe("save: other documents", () => {
  it("writes a generic block unchanged apart from line endings, followed by the body", async () => {
    host.addFile("/notes/g.md", "---\r\nlayout: post\r\n# c\r\n---\r\nbody\r\n");
    await openPath("/notes/g.md", editor.ref);
    expect(doc().frontmatter?.kind).toBe("generic");
    editor.type("more");
    await save(editor.ref);
    expect(written("/notes/g.md")).toBe("---\nlayout: post\n# c\n---\nbody\nmore");
  });

  it("writes a file read as CR LF with a BOM as LF without BOM", async () => {
    host.addFile("/notes/w.md", "\uFEFFa\r\nb\r\n");
    await openPath("/notes/w.md", editor.ref);
    expect(doc()).toMatchObject({ encoding: "utf-8-bom", eol: "crlf" });
    editor.type("c");
    await save(editor.ref);
    expect(written("/notes/w.md")).toBe("a\nb\nc");
    // The status bar keeps telling how the file was read.
    expect(doc()).toMatchObject({ encoding: "utf-8-bom", eol: "crlf" });
  });
});

describe("save: the first save of a new document", () => {
  it.each([
    ["  旅行メモ  ", "旅行メモ.md"],
    ["", "untitled.md"],
    [" \u3000 ", "untitled.md"],
  ])("of a knowledge document titled %j proposes %j", async (title, proposed) => {
    await newKnowledgeDocument(editor.ref);
    const fm = doc().frontmatter;
    if (fm?.kind !== "knowledge-md") throw new Error("not knowledge");
    doc().updateFrontmatter({ ...fm, title });
    host.answerDialogs(null);
    expect(await save(editor.ref)).toEqual({ status: "cancelled" });
    expect(host.callsOf("plugin:dialog|save")).toEqual([
      { options: { defaultPath: proposed, filters: [{ name: "Markdown", extensions: ["md"] }], title: "名前を付けて保存" } },
    ]);
    expect(doc()).toMatchObject({ isNew: true, fmDirty: true, path: null });
  });

  it("of a plain document proposes untitled.md and writes its body", async () => {
    await newPlainDocument(editor.ref);
    editor.type("# 見出し\n");
    host.addFolder("/elsewhere").answerDialogs("/elsewhere/p.md");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    expect(host.callsOf("plugin:dialog|save")[0]).toMatchObject({ options: { defaultPath: "untitled.md" } });
    expect(written("/elsewhere/p.md")).toBe("# 見出し\n");
    expect(doc()).toMatchObject({ path: "/elsewhere/p.md", displayName: "p.md", isNew: false });
    expect(TabStore.getState().getActive()).toMatchObject({ path: "/elsewhere/p.md", displayName: "p.md", isNew: false });
  });

  it("of a knowledge document writes the creation time and the save time", async () => {
    vi.setSystemTime(new Date("2025-01-01T00:00:00Z"));
    await newKnowledgeDocument(editor.ref);
    const id = (doc().frontmatter as { id: string }).id;
    vi.setSystemTime(new Date("2025-01-02T03:04:05.678Z"));
    host.addFolder("/x").answerDialogs("/x/n.md");
    await save(editor.ref);
    expect(written("/x/n.md")).toBe(
      canonical('""', "2025-01-01T00:00:00Z", SAVE_TIME, "[]").replace(ID, id) + "\n",
    );
  });

  it("refreshes the workspace when saved inside it, and leaves it alone elsewhere", async () => {
    host.addFile("/notes/a.md", "a");
    host.addFolder("/notes2");
    await openPath("/notes/a.md", editor.ref);
    const first = LayoutStore.getState().workspace;

    await newPlainDocument(editor.ref);
    host.answerDialogs("/notes2/b.md");
    await save(editor.ref);
    expect(LayoutStore.getState().workspace).toBe(first);

    await newPlainDocument(editor.ref);
    host.answerDialogs("/notes/sub/c.md");
    host.addFolder("/notes/sub");
    await save(editor.ref);
    const refreshed = LayoutStore.getState().workspace!;
    expect(refreshed).not.toBe(first);
    expect(refreshed.rootPath).toBe("/notes");
    expect(JSON.stringify(refreshed.fileTree)).toContain("/notes/sub/c.md");
  });

  it("does not refresh the workspace when saving a file that already had a path", async () => {
    host.addFile("/notes/a.md", "a");
    await openPath("/notes/a.md", editor.ref);
    editor.type("b");
    await save(editor.ref);
    expect(host.callsOf("list_workspace")).toHaveLength(1);
  });
});

describe("save: the tab", () => {
  it("takes the saved document in one change of the tab store", async () => {
    await openKnowledge();
    editor.type("x");
    const changes = vi.fn();
    const stop = TabStore.subscribe(changes);
    await save(editor.ref);
    stop();
    expect(changes).toHaveBeenCalledOnce();
    expect(TabStore.getState().getActive()).toMatchObject({ dirty: false, savedBody: "本文\nx", workingBody: "本文\nx" });
  });
});

describe("save: the unsaved mark afterwards", () => {
  it.each([
    ["nothing typed during the write", ""],
    ["a letter typed during the write", "y"],
  ])("%s: compared with the written text, typing then deleting back clears it", async (_case, during) => {
    host.addFile("/notes/a.md", "本文\n");
    await openPath("/notes/a.md", editor.ref);
    editor.type("x");
    const saving = save(editor.ref);
    if (during) editor.type(during);
    await saving;
    expect(doc().loadedBody).toEqual("本文\nx");
    // What was typed during the write is not in the file yet.
    expect(doc().dirty).toBe(during !== "");
    expect(TabStore.getState().getActive()!.dirty).toBe(during !== "");
    if (during) editor.deleteLast(during.length);

    const wholeTexts = vi.spyOn(Text.prototype, "toString");
    editor.type("z");
    expect(doc().dirty).toBe(true);
    editor.deleteLast(1);
    expect(doc().dirty).toBe(false);
    expect(TabStore.getState().getActive()!.dirty).toBe(false);
    // Each keystroke compared only what it typed.
    expect(wholeTexts).not.toHaveBeenCalled();
    wholeTexts.mockRestore();
  });
});

describe("save: a failing write", () => {
  it("rejects with the host's text and leaves every unsaved flag as it was", async () => {
    await openKnowledge();
    editor.type("x");
    host.failCommand("save_file", "io error: Permission denied (os error 13)");
    await expect(save(editor.ref)).rejects.toBe("io error: Permission denied (os error 13)");
    expect(doc()).toMatchObject({ dirty: true, loadedBody: "本文\n" });
    expect(TabStore.getState().getActive()).toMatchObject({ dirty: true, savedBody: "本文\n" });
  });
});

describe("saveAs", () => {
  it.each([
    ["a saved file: its own name", async () => openPath("/notes/a.md", editor.ref), "a.md"],
    ["a new knowledge document", async () => newKnowledgeDocument(editor.ref), "untitled.md"],
    ["a new plain document", async () => newPlainDocument(editor.ref), "untitled.md"],
  ])("proposes for %s %j", async (_case, open, proposed) => {
    host.addFile("/notes/a.md", "a");
    await open();
    host.answerDialogs(null);
    expect(await saveAs(editor.ref)).toEqual({ status: "cancelled" });
    expect(host.callsOf("plugin:dialog|save")[0]).toMatchObject({ options: { defaultPath: proposed } });
    expect(host.callsOf("save_file")).toEqual([]);
  });

  it("rewrites a clean knowledge document's block with the save time, dropping extra keys unasked", async () => {
    await openKnowledge();
    host.answerDialogs("/notes/copy.md");
    expect(await saveAs(editor.ref)).toEqual({ status: "saved" });
    expect(written("/notes/copy.md")).toBe(canonical("Hello", "2024-05-01T10:00:00Z", SAVE_TIME) + "本文\n");
    expect(written("/notes/k.md")).toBe(KNOWLEDGE_BLOCK + "本文\n");
    expect(doc()).toMatchObject({ path: "/notes/copy.md", displayName: "copy.md" });
    expect(JSON.stringify(LayoutStore.getState().workspace!.fileTree)).toContain("/notes/copy.md");
  });

  it("writes a generic document's block unchanged", async () => {
    host.addFile("/notes/g.md", "---\nlayout: x\n---\nbody");
    await openPath("/notes/g.md", editor.ref);
    host.answerDialogs("/notes/g2.md");
    await saveAs(editor.ref);
    expect(written("/notes/g2.md")).toBe("---\nlayout: x\n---\nbody");
  });

  it.each([
    ["outside the open workspace", true],
    ["with no workspace open", false],
  ])("makes the chosen folder the workspace when saving %s", async (_case, withWorkspace) => {
    host.addFile("/notes/a.md", "a").addFolder("/notes2");
    if (withWorkspace) await openPath("/notes/a.md", editor.ref);
    else await newPlainDocument(editor.ref);
    host.answerDialogs("/notes2/a.md");
    await saveAs(editor.ref);
    expect(LayoutStore.getState().workspace?.rootPath).toBe("/notes2");
  });

  it("fails with the host's text and keeps the document as it was", async () => {
    await newPlainDocument(editor.ref);
    host.answerDialogs("/missing/a.md");
    await expect(saveAs(editor.ref)).rejects.toMatch(/^io error: /);
    expect(doc()).toMatchObject({ isNew: true, path: null });
  });
});
