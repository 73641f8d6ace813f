// @vitest-environment jsdom
// The shell's side of keeping the user's work: the save's questions, the bar
// over a file changed on disk, the notices, and what comes back at start.
import { EditorView } from "@codemirror/view";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { checkOpenFiles } from "../../documents/actions/disk_check";
import { DocumentStore } from "../../documents/tabs/document_store";
import { TabStore } from "../../documents/tabs/tab_store";
import { installFakeHost, type FakeHost } from "../../documents/testing/fake_host";
import { resetStores } from "../../documents/testing/reset_stores";
import { installRangeGeometry } from "../../editor/jsdom_range_shim";
import { LayoutStore } from "../layout_store";
import { AppShell } from "./AppShell";

let host: FakeHost;
let viewRef: { current: EditorView | null };
const editorText = () => viewRef.current!.state.doc.toString();

async function settle() {
  await act(async () => {
    for (let i = 0; i < 40; i++) await Promise.resolve();
  });
}

async function showShell() {
  viewRef = { current: null };
  render(<AppShell viewRef={viewRef} />);
  await settle();
}

function typeInEditor(text: string) {
  act(() => {
    const view = viewRef.current!;
    view.dispatch({ changes: { from: view.state.doc.length, insert: text } });
  });
}

function saveByKey() {
  act(() => {
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "s", ctrlKey: true, bubbles: true, cancelable: true }));
  });
}

const buttonsOf = (dialog: HTMLElement) => [...dialog.querySelectorAll("button")].map((b) => [b.textContent, b.className]);

beforeEach(() => {
  installRangeGeometry();
  resetStores();
  host = installFakeHost().addFile("/n/a.md", "# A\n");
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("saving over another program's change", () => {
  beforeEach(async () => {
    host.startupPath = "/n/a.md";
    await showShell();
    typeInEditor("mine");
    host.changeFile("/n/a.md", "theirs\n");
    saveByKey();
    await settle();
  });

  it("asks; キャンセル leaves the disk untouched and the tab unsaved", async () => {
    const dialog = screen.getByRole("dialog", { name: "ファイルが変更されています" });
    expect(dialog.textContent).toContain("ディスク上の変更を上書きしますか？");
    expect(buttonsOf(dialog)).toEqual([
      ["上書き保存", "dialog-btn danger"],
      ["キャンセル", "dialog-btn ghost"],
    ]);
    fireEvent.click(screen.getByText("キャンセル"));
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(host.files.get("/n/a.md")).toBe("theirs\n");
    expect(DocumentStore.getState().dirty).toBe(true);
  });

  it("上書き保存 writes the editor's text", async () => {
    fireEvent.click(screen.getByText("上書き保存"));
    await settle();
    expect(host.files.get("/n/a.md")).toBe("# A\nmine");
    expect(DocumentStore.getState().dirty).toBe(false);
  });
});

describe("the questions of a file with unreadable bytes", () => {
  it("asks once, then the overwrite question keeps the first answer", async () => {
    host.addFile("/n/bad.md", "a\uFFFD\n");
    host.startupPath = "/n/bad.md";
    await showShell();
    expect(screen.getByText("UTF-8（不正なバイト 1 箇所）")).toBeTruthy();
    typeInEditor("x");
    host.changeFile("/n/bad.md", "other\n");
    saveByKey();
    await settle();
    const first = screen.getByRole("dialog", { name: "このファイルには UTF-8 として読めないバイトがあります" });
    expect(first.textContent).toContain("保存すると元のバイトは失われます。");
    fireEvent.click(screen.getByText("保存"));
    await settle();
    screen.getByRole("dialog", { name: "ファイルが変更されています" });
    fireEvent.click(screen.getByText("上書き保存"));
    await settle();
    expect(host.files.get("/n/bad.md")).toBe("a\uFFFD\nx");
  });
});

describe("a legacy encoding that cannot hold a character", () => {
  it("offers UTF-8, and the status bar follows", async () => {
    host.addFile("/n/j.md", "かな\r\n").setEncoding("/n/j.md", "shift_jis");
    host.startupPath = "/n/j.md";
    await showShell();
    expect(screen.getByText("Shift_JIS")).toBeTruthy();
    typeInEditor("😀");
    saveByKey();
    await settle();
    const dialog = screen.getByRole("dialog", { name: "この文字は Shift_JIS で保存できません" });
    expect(dialog.textContent).toContain("UTF-8 で保存しますか？");
    fireEvent.click(screen.getByText("UTF-8 で保存"));
    await settle();
    expect(host.encodingOf("/n/j.md")).toBe("utf-8");
    expect(screen.getByText("UTF-8")).toBeTruthy();
  });
});

describe("the bar over a file changed under unsaved work", () => {
  it("再読み込み takes the disk's text; このまま編集 keeps mine", async () => {
    host.startupPath = "/n/a.md";
    await showShell();
    typeInEditor("mine");
    host.changeFile("/n/a.md", "theirs\n");
    await act(() => checkOpenFiles(viewRef));
    expect(screen.getByRole("alert").textContent).toContain("このファイルは他のプログラムで変更されました。");
    fireEvent.click(screen.getByText("このまま編集"));
    expect(screen.queryByText("このファイルは他のプログラムで変更されました。")).toBeNull();
    expect(editorText()).toBe("# A\nmine");

    host.changeFile("/n/a.md", "theirs again\n");
    await act(() => checkOpenFiles(viewRef));
    fireEvent.click(screen.getByText("再読み込み"));
    await settle();
    expect(editorText()).toBe("theirs again\n");
    expect(screen.queryByText("このファイルは他のプログラムで変更されました。")).toBeNull();
  });
});

describe("failures the user sees", () => {
  it("a failed save shows the host's reason in a notice that stays until closed", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    host.startupPath = "/n/a.md";
    await showShell();
    typeInEditor("x");
    host.failCommand("save_file", "Permission denied (os error 13)");
    saveByKey();
    await settle();
    const notice = screen.getByRole("alert");
    expect(notice.textContent).toContain("保存に失敗しました: Permission denied (os error 13)");
    fireEvent.click(screen.getByLabelText("通知を閉じる"));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("start-up restore", () => {
  const session = (tabs: { id: string; path: string | null }[], activeId: string) =>
    JSON.stringify({
      workspace: "/n",
      tabs: tabs.map((t) => ({ ...t, anchor: 2, head: 2, scrollTop: 0 })),
      activeId,
    });

  it("brings back the workspace, the tabs in order, the active tab and its caret; names a missing file", async () => {
    host.addFile("/n/b.md", "# B\n");
    host.state.set(
      "session.json",
      session([{ id: "t1", path: "/n/a.md" }, { id: "gone", path: "/n/gone.md" }, { id: "t2", path: "/n/b.md" }], "t2"),
    );
    await showShell();
    expect(LayoutStore.getState().workspace?.rootPath).toBe("/n");
    expect(TabStore.getState().openTabs.map((t) => t.path)).toEqual(["/n/a.md", "/n/b.md"]);
    expect(TabStore.getState().getActive()!.path).toBe("/n/b.md");
    expect(editorText()).toBe("# B\n");
    expect(viewRef.current!.state.selection.main.head).toBe(2);
    expect(screen.getByText("見つからないファイルを開けませんでした: gone.md")).toBeTruthy();
  });

  it("restores recovered work once, unsaved; 破棄 closes it and removes the copy", async () => {
    const record = {
      tabId: "t1",
      path: "/n/a.md",
      displayName: "a.md",
      text: "# A\nunsaved",
      frontmatterEdited: false,
      isNew: false,
      encoding: "utf-8",
      eol: "lf",
      stamp: host.stamp("/n/a.md"),
      savedAt: "2025-01-01T00:00:00.000Z",
    };
    host.state.set("recovery/t1.json", JSON.stringify(record));
    host.state.set("session.json", session([{ id: "t1", path: "/n/a.md" }], "t1"));
    await showShell();
    expect(TabStore.getState().openTabs).toHaveLength(1);
    expect(editorText()).toBe("# A\nunsaved");
    expect(document.querySelector(".tab-name")!.textContent).toBe("● a.md");
    expect(screen.getByText("前回保存されなかった変更を復元しました")).toBeTruthy();
    fireEvent.click(screen.getByText("破棄"));
    await waitFor(() => expect(host.state.has("recovery/t1.json")).toBe(false));
    expect(TabStore.getState().openTabs).toEqual([]);
  });

  it("opens the command line's file too, as the active tab", async () => {
    host.addFile("/m/c.md", "c");
    host.state.set("session.json", session([{ id: "t1", path: "/n/a.md" }], "t1"));
    host.startupPath = "/m/c.md";
    await showShell();
    expect(TabStore.getState().openTabs.map((t) => t.path)).toEqual(["/n/a.md", "/m/c.md"]);
    expect(TabStore.getState().getActive()!.path).toBe("/m/c.md");
  });
});
