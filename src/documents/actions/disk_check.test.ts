// @vitest-environment jsdom
import { undo } from "@codemirror/commands";
import { Text } from "@codemirror/state";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { NoticeStore } from "../../shared/notice_store";
import { DocumentStore } from "../tabs/document_store";
import { EditorStateCache } from "../tabs/editor_state_cache";
import { switchTab } from "../tabs/tab_operations";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { checkOpenFiles, RELOADED_NOTICE } from "./disk_check";
import { openFileInTab } from "./open_actions";
import { keepEditing, takeDiskVersion } from "./outside_change_actions";
import { save } from "./save_actions";

let host: FakeHost;
let editor: TestEditor;
const doc = () => DocumentStore.getState();
const notices = () => NoticeStore.getState().notices.map((n) => n.text);

beforeEach(() => {
  resetStores();
  host = installFakeHost();
  editor = createTestEditor();
});
afterEach(() => editor.destroy());

async function open(path: string, content: string) {
  host.addFile(path, content);
  await openFileInTab(path, editor.ref);
}

describe("a change on disk to a tab without unsaved work", () => {
  it("reloads in place as one undoable edit, keeping the caret; undo brings the unsaved mark back", async () => {
    await open("/n/a.md", "one\ntwo\n");
    editor.select(2);
    host.changeFile("/n/a.md", "one\ntwo\nthree\n");
    await checkOpenFiles(editor.ref);
    expect(editor.text()).toBe("one\ntwo\nthree\n");
    expect(editor.view.state.selection.main.head).toBe(2);
    expect(doc()).toMatchObject({ dirty: false, loadedBody: "one\ntwo\nthree\n", stamp: host.stamp("/n/a.md") });
    expect(notices()).toEqual([RELOADED_NOTICE]);

    undo(editor.view);
    expect(editor.text()).toBe("one\ntwo\n");
    expect(doc().dirty).toBe(true);
    expect(TabStore.getState().getActive()!.dirty).toBe(true);
  });

  it("compares typing after the reload with the file's text, at the cost of the typing", async () => {
    await open("/n/a.md", "one\n");
    host.changeFile("/n/a.md", "one\ntwo\n");
    await checkOpenFiles(editor.ref);
    const wholeTexts = vi.spyOn(Text.prototype, "toString");
    editor.type("z");
    expect(doc().dirty).toBe(true);
    editor.deleteLast(1);
    expect(doc().dirty).toBe(false);
    expect(wholeTexts).not.toHaveBeenCalled();
    wholeTexts.mockRestore();
  });

  it("updates an inactive tab's cached editor and record the same way", async () => {
    await open("/n/a.md", "a\n");
    await open("/n/b.md", "b\n");
    host.changeFile("/n/a.md", "a\nmore\n");
    await checkOpenFiles(editor.ref, ["/n/a.md"]);
    const a = TabStore.getState().openTabs[0];
    expect(a).toMatchObject({ savedBody: "a\nmore\n", workingBody: "a\nmore\n", dirty: false });
    expect(EditorStateCache.get(a.id)!.doc.toString()).toBe("a\nmore\n");
    switchTab(a.id, editor.ref);
    expect(editor.text()).toBe("a\nmore\n");
    expect(doc().dirty).toBe(false);
  });
});

describe("a change on disk under unsaved work", () => {
  it("raises the bar once; taking the disk version is undoable", async () => {
    await open("/n/a.md", "a\n");
    editor.type("mine");
    host.changeFile("/n/a.md", "a\ntheirs\n");
    await checkOpenFiles(editor.ref);
    expect(doc().outsideChange).toEqual(host.stamp("/n/a.md"));
    expect(editor.text()).toBe("a\nmine");
    await takeDiskVersion(editor.ref);
    expect(editor.text()).toBe("a\ntheirs\n");
    expect(doc()).toMatchObject({ dirty: false, outsideChange: null });
    undo(editor.view);
    expect(editor.text()).toBe("a\nmine");
  });

  it("keeping mine hides the bar for this version only, and the save still asks", async () => {
    await open("/n/a.md", "a\n");
    editor.type("mine");
    host.changeFile("/n/a.md", "theirs\n");
    await checkOpenFiles(editor.ref);
    keepEditing();
    await checkOpenFiles(editor.ref);
    expect(doc().outsideChange).toBeNull();
    expect(await save(editor.ref)).toEqual({ status: "needs-overwrite-confirm" });
    host.changeFile("/n/a.md", "theirs again\n");
    await checkOpenFiles(editor.ref);
    expect(doc().outsideChange).toEqual(host.stamp("/n/a.md"));
  });
});

describe("what is not an outside change", () => {
  it("our own save raises nothing", async () => {
    await open("/n/a.md", "a\n");
    editor.type("x");
    await save(editor.ref);
    await checkOpenFiles(editor.ref);
    expect(doc()).toMatchObject({ outsideChange: null, dirty: false, missingOnDisk: false });
    expect(notices()).toEqual([]);
  });
});

describe("a file removed while open", () => {
  it("marks the tab, and clears the mark when the file comes back as we left it", async () => {
    await open("/n/a.md", "a\n");
    const content = host.files.get("/n/a.md")!;
    host.removeFile("/n/a.md");
    await checkOpenFiles(editor.ref);
    expect(TabStore.getState().getActive()!.missingOnDisk).toBe(true);
    expect(editor.text()).toBe("a\n");
    host.files.set("/n/a.md", content);
    await checkOpenFiles(editor.ref);
    expect(doc().missingOnDisk).toBe(false);
  });
});

describe("the same file under two paths", () => {
  it("opening it through a link activates the open tab", async () => {
    await open("/n/a.md", "a\n");
    host.addLink("/link/a.md", "/n/a.md");
    await open("/n/b.md", "b\n");
    await openFileInTab("/link/a.md", editor.ref);
    expect(TabStore.getState().openTabs.map((t) => t.path)).toEqual(["/n/a.md", "/n/b.md"]);
    expect(TabStore.getState().getActive()!.path).toBe("/n/a.md");
  });
});
