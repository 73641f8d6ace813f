// @vitest-environment jsdom
import { Text } from "@codemirror/state";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { newKnowledgeDocument, newPlainDocument } from "../../documents/actions/new_documents";
import { openFileInTab, openPath } from "../../documents/actions/open_actions";
import { DocumentStore } from "../../documents/tabs/document_store";
import { editFrontmatter } from "../../documents/tabs/tab_operations";
import { TabStore } from "../../documents/tabs/tab_store";
import { installFakeHost, type FakeHost } from "../../documents/testing/fake_host";
import { resetStores } from "../../documents/testing/reset_stores";
import { createTestEditor, type TestEditor } from "../../documents/testing/test_editor";
import { createShellActions, type ShellActions } from "./shell_actions";
import { createShellUiStore, type ShellUiStore } from "./shell_ui_store";

const KNOWLEDGE = "---\nid: k\ntitle: K\nauthor: me\ntags: []\ncreated_at: c\nupdated_at: u\n---\n本文\n";

let host: FakeHost;
let editor: TestEditor;
let ui: ShellUiStore;
let actions: ShellActions;
const tabs = () => TabStore.getState();
const doc = () => DocumentStore.getState();

beforeEach(() => {
  resetStores();
  host = installFakeHost().addFile("/n/a.md", "a\n").addFile("/n/b.md", "b\n").addFile("/n/k.md", KNOWLEDGE);
  editor = createTestEditor();
  ui = createShellUiStore();
  actions = createShellActions(editor.ref, ui);
});
afterEach(() => {
  editor.destroy();
  vi.restoreAllMocks();
});

function editKnowledgeForm() {
  const fm = doc().frontmatter;
  if (fm?.kind !== "knowledge-md") throw new Error("not knowledge");
  editFrontmatter({ ...fm, title: "changed" });
}

describe("closing the window", () => {
  it.each([
    ["nothing is open", async () => undefined],
    ["only clean files are open", async () => openPath("/n/a.md", editor.ref)],
    ["only untouched new documents are open", async () => {
      await newPlainDocument(editor.ref);
      await newKnowledgeDocument(editor.ref);
    }],
  ])("closes at once when %s", async (_name, prepare) => {
    await prepare();
    expect(actions.requestWindowClose()).toBe(true);
    expect(ui.getState().windowClosePending).toBe(false);
  });

  it.each([
    ["the active tab has typed text", async () => {
      await openPath("/n/a.md", editor.ref);
      editor.type("x");
    }],
    ["an inactive tab has typed text", async () => {
      await openPath("/n/a.md", editor.ref);
      editor.type("x");
      await openFileInTab("/n/b.md", editor.ref);
    }],
    ["a knowledge form was edited", async () => {
      await openPath("/n/k.md", editor.ref);
      editKnowledgeForm();
    }],
    ["a new document was typed into", async () => {
      await newPlainDocument(editor.ref);
      editor.type("メモ");
    }],
  ])("asks when %s, and keeps the window open", async (_name, prepare) => {
    await prepare();
    expect(actions.requestWindowClose()).toBe(false);
    expect(ui.getState().windowClosePending).toBe(true);
  });

  it("judges the editor's text, not a stale tab record", async () => {
    await newPlainDocument(editor.ref);
    editor.type("a");
    // As if the record had been written before the last keystroke reached it.
    tabs().updateTab(tabs().activeTabId!, { workingBody: Text.empty });
    expect(actions.requestWindowClose()).toBe(false);
  });

  it("キャンセル keeps everything; 閉じる closes the window and lets the next request through", async () => {
    const close = vi.spyOn(window, "close").mockImplementation(() => undefined);
    await openPath("/n/a.md", editor.ref);
    editor.type("x");
    actions.requestWindowClose();
    actions.keepWindowOpen();
    expect(ui.getState().windowClosePending).toBe(false);
    expect(close).not.toHaveBeenCalled();
    expect(editor.text()).toBe("a\nx");

    expect(actions.requestWindowClose()).toBe(false);
    await actions.closeWindowDiscarding();
    expect(close).toHaveBeenCalledOnce();
    expect(host.callsOf("remove_state")).toEqual([{ name: `recovery/${tabs().activeTabId}.json` }]);
    expect(ui.getState().windowClosePending).toBe(false);
    expect(actions.requestWindowClose()).toBe(true);
    expect(host.callsOf("save_file")).toEqual([]);
  });
});

describe("closing a tab", () => {
  it("asks about a modified tab; 保存せずに閉じる closes it", async () => {
    await openPath("/n/a.md", editor.ref);
    editor.type("x");
    const id = tabs().activeTabId!;
    actions.requestCloseTab(id);
    expect(ui.getState().pendingCloseTabId).toBe(id);
    actions.forceCloseTab(id);
    expect(ui.getState().pendingCloseTabId).toBeNull();
    expect(tabs().openTabs).toEqual([]);
  });

  it("closes a clean tab without asking; キャンセル keeps a modified one", async () => {
    await openPath("/n/a.md", editor.ref);
    actions.requestCloseTab(tabs().activeTabId!);
    expect(tabs().openTabs).toEqual([]);
    await openPath("/n/a.md", editor.ref);
    editor.type("x");
    actions.requestCloseTab(tabs().activeTabId!);
    actions.keepTabOpen();
    expect(ui.getState().pendingCloseTabId).toBeNull();
    expect(tabs().openTabs).toHaveLength(1);
  });

  it("保存して閉じる on an inactive tab switches to it, saves it and closes it", async () => {
    await openPath("/n/a.md", editor.ref);
    editor.type("x");
    const a = tabs().activeTabId!;
    await openFileInTab("/n/b.md", editor.ref);
    actions.requestCloseTab(a);
    await actions.saveAndCloseTab(a);
    expect(host.files.get("/n/a.md")).toBe("a\nx");
    expect(tabs().openTabs.map((t) => t.path)).toEqual(["/n/b.md"]);
    expect(ui.getState().pendingCloseTabId).toBeNull();
    expect(editor.text()).toBe("b\n");
  });

  it("保存して閉じる on a new document whose save dialog is cancelled keeps the tab", async () => {
    await newPlainDocument(editor.ref);
    editor.type("x");
    const id = tabs().activeTabId!;
    actions.requestCloseTab(id);
    host.answerDialogs(null);
    await actions.saveAndCloseTab(id);
    expect(ui.getState().pendingCloseTabId).toBeNull();
    expect(tabs().openTabs).toHaveLength(1);
  });

  it("保存して閉じる that needs the extra-keys question hands over to it and leaves the tab open", async () => {
    await openPath("/n/k.md", editor.ref);
    editKnowledgeForm();
    const id = tabs().activeTabId!;
    actions.requestCloseTab(id);
    await actions.saveAndCloseTab(id);
    expect(ui.getState()).toMatchObject({ pendingCloseTabId: null, pendingExtraKeys: ["author"] });
    actions.dropExtraKeysAndSave();
    expect(ui.getState().pendingExtraKeys).toBeNull();
    await vi.waitFor(() => expect(doc().fmDirty).toBe(false));
    expect(host.files.get("/n/k.md")).not.toContain("author");
    expect(tabs().openTabs).toHaveLength(1);
  });

  it("the neighbour shown after a close keeps its own frontmatter and flags", async () => {
    await openPath("/n/k.md", editor.ref);
    editKnowledgeForm();
    await openFileInTab("/n/a.md", editor.ref);
    const a = tabs().activeTabId!;
    await openFileInTab("/n/b.md", editor.ref);
    editor.type("!");
    actions.selectTab(a);
    actions.forceCloseTab(a);
    expect(doc()).toMatchObject({ path: "/n/b.md", frontmatter: null, fmDirty: false, dirty: true });
    expect(tabs().getActive()).toMatchObject({ path: "/n/b.md", frontmatter: null, fmDirty: false });
  });
});

describe("saving from the shell", () => {
  it("logs a failed save with its prefix and answers cancelled, leaving the tab unsaved", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    await openPath("/n/a.md", editor.ref);
    editor.type("x");
    host.failCommand("save_file", "io error: Permission denied (os error 13)");
    expect(await actions.saveWithConfirm()).toEqual({ status: "cancelled" });
    expect(logged).toHaveBeenCalledWith("保存に失敗:", "io error: Permission denied (os error 13)");
    expect(tabs().getActive()?.dirty).toBe(true);
  });

  it("logs a failed save as with its own prefix", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    await newPlainDocument(editor.ref);
    host.answerDialogs("/missing/x.md");
    expect(await actions.saveAs()).toEqual({ status: "cancelled" });
    expect(logged.mock.calls[0][0]).toBe("名前を付けて保存に失敗:");
  });

  it.each([
    ["open folder", () => actions.openFolder(), "フォルダを開けません:", "plugin:dialog|open"],
    ["open file", () => actions.openFile(), "ファイルを開けません:", "plugin:dialog|open"],
    ["open a tree file", () => actions.openTreeFile("/n/gone.md"), "ファイルを開けません:", "none"],
  ])("logs a failed %s with its prefix", async (_name, run, prefix, failing) => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    host.failCommand(failing, "io error: denied");
    await run();
    expect(logged.mock.calls[0][0]).toBe(prefix);
  });

  it("an edit in the knowledge form marks the active tab", async () => {
    await openPath("/n/k.md", editor.ref);
    editKnowledgeForm();
    expect(tabs().getActive()).toMatchObject({ fmDirty: true });
  });

  it("the new-file choices close the chooser and open the document", async () => {
    ui.getState().set({ newFileOpen: true });
    actions.createKnowledgeDocument();
    expect(ui.getState().newFileOpen).toBe(false);
    expect(doc().displayName).toBe("未保存のナレッジ MD");
    ui.getState().set({ newFileOpen: true });
    actions.createPlainDocument();
    expect(ui.getState().newFileOpen).toBe(false);
    expect(doc().displayName).toBe("未保存の MD");
  });
});
