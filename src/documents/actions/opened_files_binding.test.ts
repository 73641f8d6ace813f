// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { NoticeStore } from "../../shared/notice_store";
import { LayoutStore } from "../../workbench/layout_store";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { bindOpenedFiles } from "./opened_files_binding";

let editor: TestEditor;
let host: FakeHost;
let unbind: () => void = () => {};

async function settle() {
  for (let i = 0; i < 50; i++) await Promise.resolve();
}

function tabPaths(): (string | null)[] {
  return TabStore.getState().openTabs.map((t) => t.path);
}

beforeEach(() => {
  resetStores();
  NoticeStore.getState().clear();
  host = installFakeHost().addFolder("/other/sub").addFile("/n/a.md", "a\n").addFile("/n/b.md", "b\n").addFile("/n/x.txt", "x\n");
  editor = createTestEditor();
});
afterEach(() => {
  unbind();
  editor.destroy();
  delete window.__veloraHeldOpenFiles;
  delete window.__veloraHeldOpenFolder;
});

describe("files handed over by the host", () => {
  it("open as tabs in order, the ones held before the binding first", async () => {
    window.__veloraHeldOpenFiles = ["/n/a.md"];
    unbind = bindOpenedFiles(editor.ref);
    window.__veloraOpenFiles!(["/n/b.md"]);
    await settle();
    expect(tabPaths()).toEqual(expect.arrayContaining(["/n/a.md", "/n/b.md"]));
    expect(tabPaths().indexOf("/n/a.md")).toBeLessThan(tabPaths().indexOf("/n/b.md"));
    expect(window.__veloraHeldOpenFiles).toBeUndefined();
  });

  it("open nothing for a path that is not Markdown or is missing, and name it in a notice", async () => {
    unbind = bindOpenedFiles(editor.ref);
    window.__veloraOpenFiles!(["/n/x.txt", "/n/gone.md", "/n/a.md"]);
    await settle();
    expect(tabPaths()).not.toContain("/n/x.txt");
    expect(tabPaths()).not.toContain("/n/gone.md");
    expect(tabPaths()).toContain("/n/a.md");
    expect(NoticeStore.getState().notices.map((n) => [n.kind, n.text])).toEqual([
      ["error", "開けませんでした: x.txt（Markdown ファイルではありません）"],
      ["error", "見つかりません: gone.md"],
    ]);
  });
});

describe("a folder handed over by the host (dropped on the window)", () => {
  const workspaceRoot = () => LayoutStore.getState().workspace?.rootPath;

  it("becomes the workspace after the files that came before it", async () => {
    unbind = bindOpenedFiles(editor.ref);
    window.__veloraOpenFiles!(["/n/a.md"]);
    window.__veloraOpenFolder!("/other");
    await settle();
    expect(tabPaths()).toContain("/n/a.md");
    // The file's own folder was the workspace for a moment; the folder wins.
    expect(workspaceRoot()).toBe("/other");
  });

  it("held before the binding, waits for it", async () => {
    window.__veloraHeldOpenFolder = "/other";
    unbind = bindOpenedFiles(editor.ref);
    await settle();
    expect(workspaceRoot()).toBe("/other");
    expect(window.__veloraHeldOpenFolder).toBeUndefined();
  });

  it("that cannot be listed leaves the workspace and names the folder in a notice", async () => {
    unbind = bindOpenedFiles(editor.ref);
    window.__veloraOpenFolder!("/other");
    await settle();
    host.failCommand("list_workspace", "permission denied: /other/sub (os error 13)");
    window.__veloraOpenFolder!("/other/sub");
    await settle();
    expect(workspaceRoot()).toBe("/other");
    expect(NoticeStore.getState().notices.map((n) => [n.kind, n.text])).toEqual([
      ["error", "フォルダを開けませんでした: sub"],
    ]);
  });
});
