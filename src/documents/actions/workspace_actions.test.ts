import { beforeEach, describe, expect, it } from "vitest";
import { LayoutStore } from "../../workbench/layout_store";
import { installFakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { fetchStartupOpenPath, prefetchStartupFile, takeStartupFile } from "./startup_path";
import { isInsideFolder, loadWorkspace, refreshWorkspace } from "./workspace_actions";

beforeEach(resetStores);

describe("isInsideFolder", () => {
  it.each([
    ["/home/u/notes/a.md", "/home/u/notes", true],
    ["/home/u/notes/a.md", "/home/u/notes/", true],
    ["/home/u/notes/sub/deep/a.md", "/home/u/notes", true],
    ["/home/u/notes2/a.md", "/home/u/notes", false],
    ["/home/u/notes2/a.md", "/home/u/notes/", false],
    ["/home/u/other/a.md", "/home/u/notes", false],
    ["/home/u/notes", "/home/u/notes", false],
    ["/a.md", "/", true],
    ["C:\\notes\\a.md", "C:\\notes", true],
    ["C:\\notes\\a.md", "C:\\notes\\", true],
    ["C:\\notes\\sub\\a.md", "C:\\notes", true],
    ["C:\\notes2\\a.md", "C:\\notes", false],
    ["C:\\notes2\\a.md", "C:\\notes\\", false],
    ["C:\\a.md", "C:\\", true],
    ["c:\\notes\\a.md", "C:\\notes", false],
  ])("%s inside %s: %s", (path, folder, expected) => {
    expect(isInsideFolder(path, folder)).toBe(expected);
  });
});

describe("refreshWorkspace", () => {
  it("does nothing without a workspace", async () => {
    const host = installFakeHost();
    await refreshWorkspace();
    expect(host.calls).toEqual([]);
  });

  it("lists the same root again into a new record", async () => {
    const host = installFakeHost().addFile("/n/a.md", "");
    await loadWorkspace("/n");
    const first = LayoutStore.getState().workspace;
    host.addFile("/n/b.md", "");
    await refreshWorkspace();
    const next = LayoutStore.getState().workspace!;
    expect(next).not.toBe(first);
    expect(next.rootPath).toBe("/n");
    expect(next.fileTree.children!.map((c) => c.name)).toEqual(["a.md", "b.md"]);
  });
});

describe("fetchStartupOpenPath", () => {
  it("hands over the start-up path once", async () => {
    const host = installFakeHost();
    host.startupPath = "/n/a.md";
    expect(await fetchStartupOpenPath()).toBe("/n/a.md");
    expect(await fetchStartupOpenPath()).toBeNull();
  });

  it("answers nothing when the host call fails", async () => {
    installFakeHost().failCommand("take_startup_open_path", "io error: boom");
    expect(await fetchStartupOpenPath()).toBeNull();
  });
});

describe("the prefetched start-up file", () => {
  it("is read once before it is taken, and taken once", async () => {
    const host = installFakeHost().addFile("/n/a.md", "# A\n");
    host.startupPath = "/n/a.md";
    prefetchStartupFile();
    prefetchStartupFile();
    const file = await takeStartupFile();
    expect(file?.path).toBe("/n/a.md");
    expect((await file!.reading).body).toEqual("# A\n");
    expect(host.callsOf("read_file")).toHaveLength(1);
    expect(await takeStartupFile()).toBeNull();
  });

  it("keeps a failed read for the one who takes it", async () => {
    const host = installFakeHost();
    host.startupPath = "/n/gone.md";
    prefetchStartupFile();
    await new Promise((resolve) => setTimeout(resolve, 0));
    const file = await takeStartupFile();
    await expect(file!.reading).rejects.toBe("path not found: /n/gone.md");
  });
});
