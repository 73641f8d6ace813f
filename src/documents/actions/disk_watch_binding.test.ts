// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { closeTab } from "../tabs/close_tab";
import { DocumentStore } from "../tabs/document_store";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { bindDiskWatch } from "./disk_watch_binding";
import { openFileInTab } from "./open_actions";

let host: FakeHost;
let editor: TestEditor;
let unbind: () => void;

async function settle() {
  for (let i = 0; i < 20; i++) await Promise.resolve();
}

beforeEach(() => {
  resetStores();
  host = installFakeHost().addFile("/n/a.md", "a\n").addFile("/n/b.md", "b\n");
  editor = createTestEditor();
  unbind = bindDiskWatch(editor.ref);
});
afterEach(() => {
  unbind();
  editor.destroy();
});

describe("the disk watch binding", () => {
  it("tells the host the open files whenever their set changes, and nothing else", async () => {
    await openFileInTab("/n/a.md", editor.ref);
    await openFileInTab("/n/b.md", editor.ref);
    editor.type("x");
    closeTab(TabStore.getState().openTabs[0].id, editor.ref);
    await settle();
    expect(host.callsOf("watch_files").map((a) => a.paths)).toEqual([[], ["/n/a.md"], ["/n/a.md", "/n/b.md"], ["/n/b.md"]]);
  });

  it("checks the reported files, and every open file when the window gets focus", async () => {
    await openFileInTab("/n/a.md", editor.ref);
    host.changeFile("/n/a.md", "a\nmore\n");
    window.__veloraFilesChanged!(["/n/a.md"]);
    await settle();
    expect(editor.text()).toBe("a\nmore\n");
    host.changeFile("/n/a.md", "again\n");
    window.dispatchEvent(new Event("focus"));
    await settle();
    expect(DocumentStore.getState().loadedBody).toEqual("again\n");
  });
});
