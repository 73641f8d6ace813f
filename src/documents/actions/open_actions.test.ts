// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LayoutStore } from "../../workbench/layout_store";
import { DocumentStore } from "../tabs/document_store";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { pickFolder, pickMarkdownFile } from "./dialogs";
import { openFile, openFileInTab, openPath } from "./open_actions";
import { openFolder } from "./workspace_actions";

let host: FakeHost;
let editor: TestEditor;
const workspace = () => LayoutStore.getState().workspace;
const tabPaths = () => TabStore.getState().openTabs.map((t) => t.path);

beforeEach(() => {
  resetStores();
  host = installFakeHost()
    .addFile("/notes/a.md", "---\nid: x\ntitle: A\ntags: []\ncreated_at: c\nupdated_at: u\n---\n本文A\n")
    .addFile("/notes/sub/b.md", "本文B\n");
  editor = createTestEditor();
});
afterEach(() => editor.destroy());

describe("the open dialogs", () => {
  it.each([
    [null, null],
    ["/notes", "/notes"],
    [["/notes", "/other"], "/notes"],
    [[], null],
  ])("answer %j as %j", async (answer, expected) => {
    host.answerDialogs(answer, answer);
    expect(await pickFolder()).toBe(expected);
    expect(await pickMarkdownFile()).toBe(expected);
  });

  it("ask the host with their titles and filters", async () => {
    await pickFolder();
    await pickMarkdownFile();
    expect(host.callsOf("plugin:dialog|open")).toEqual([
      { options: { directory: true, multiple: false, title: "フォルダを開く" } },
      { options: { multiple: false, title: "ファイルを開く", filters: [{ name: "Markdown", extensions: ["md"] }] } },
    ]);
  });
});

describe("the dialogs tell the host where the user works", () => {
  it("the workspace and the shown document, once there are any", async () => {
    await openPath("/notes/sub/b.md", editor.ref);
    await openFolder(); // cancelled: the workspace stays /notes/sub
    LayoutStore.getState().setWorkspace({ ...workspace()!, rootPath: "/notes" });
    await pickMarkdownFile();
    expect(host.callsOf("plugin:dialog|open").map((c) => c.options)).toEqual([
      expect.objectContaining({ directory: true, workspacePath: "/notes/sub", documentPath: "/notes/sub/b.md" }),
      expect.objectContaining({ title: "ファイルを開く", workspacePath: "/notes", documentPath: "/notes/sub/b.md" }),
    ]);
  });
});

describe("the recent list", () => {
  it("the host is asked to add a document the user opens", async () => {
    await openPath("/notes/a.md", editor.ref);
    expect(host.callsOf("read_file")).toEqual([{ path: "/notes/a.md", addToRecent: true }]);
  });
});

describe("openFolder", () => {
  it("lists the chosen folder and leaves tabs and the document alone", async () => {
    await openPath("/notes/a.md", editor.ref);
    const before = DocumentStore.getState();
    host.answerDialogs("/notes/sub");
    const startedAt = Date.now();
    await openFolder();
    expect(workspace()?.rootPath).toBe("/notes/sub");
    expect(workspace()!.loadedAt).toBeGreaterThanOrEqual(startedAt);
    expect(workspace()!.loadedAt).toBeLessThanOrEqual(Date.now());
    expect(workspace()!.fileTree.children!.map((c) => c.path)).toEqual(["/notes/sub/b.md"]);
    expect(DocumentStore.getState()).toBe(before);
    expect(tabPaths()).toEqual(["/notes/a.md"]);
  });

  it("changes nothing when the dialog is cancelled", async () => {
    await openFolder();
    expect(workspace()).toBeNull();
    expect(host.callsOf("list_workspace")).toEqual([]);
  });
});

describe("opening files", () => {
  it("openPath makes the file's own folder the workspace and opens it in a tab", async () => {
    await openPath("/notes/a.md", editor.ref);
    expect(workspace()?.rootPath).toBe("/notes");
    expect(DocumentStore.getState()).toMatchObject({ path: "/notes/a.md", displayName: "a.md", loadedBody: "本文A\n" });
    expect(DocumentStore.getState().frontmatter?.kind).toBe("knowledge-md");
    expect(editor.text()).toBe("本文A\n");
  });

  it("openFile of a file in a sub-folder makes that sub-folder the workspace", async () => {
    await openPath("/notes/a.md", editor.ref);
    host.answerDialogs("/notes/sub/b.md");
    await openFile(editor.ref);
    expect(workspace()?.rootPath).toBe("/notes/sub");
  });

  it("openFileInTab (the explorer) leaves the workspace unchanged", async () => {
    await openPath("/notes/a.md", editor.ref);
    const before = workspace();
    await openFileInTab("/notes/sub/b.md", editor.ref);
    expect(workspace()).toBe(before);
    expect(tabPaths()).toEqual(["/notes/a.md", "/notes/sub/b.md"]);
  });

  it("re-reads an open file but shows its tab's unsaved text", async () => {
    await openPath("/notes/a.md", editor.ref);
    editor.type("編集");
    await openFileInTab("/notes/sub/b.md", editor.ref);
    await openFileInTab("/notes/a.md", editor.ref);
    expect(host.callsOf("read_file").filter((a) => a.path === "/notes/a.md")).toHaveLength(2);
    expect(editor.text()).toBe("本文A\n編集");
  });

  it("does nothing when the file dialog is cancelled", async () => {
    await openFile(editor.ref);
    expect(workspace()).toBeNull();
    expect(tabPaths()).toEqual([]);
  });

  it("a failing listing leaves workspace and tabs unchanged", async () => {
    await expect(openPath("/gone/x.md", editor.ref)).rejects.toBe("path not found: /gone");
    expect(workspace()).toBeNull();
    expect(tabPaths()).toEqual([]);
  });

  it("a failing read after a good listing keeps the new workspace and opens no tab", async () => {
    await expect(openPath("/notes/missing.md", editor.ref)).rejects.toBe("path not found: /notes/missing.md");
    expect(workspace()?.rootPath).toBe("/notes");
    expect(tabPaths()).toEqual([]);
  });
});
