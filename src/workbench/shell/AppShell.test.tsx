// @vitest-environment jsdom
import { EditorView } from "@codemirror/view";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { openFileInTab } from "../../documents/actions/open_actions";
import { DocumentStore } from "../../documents/tabs/document_store";
import { TabStore } from "../../documents/tabs/tab_store";
import { installFakeHost, type FakeHost } from "../../documents/testing/fake_host";
import { resetStores } from "../../documents/testing/reset_stores";
import { installRangeGeometry } from "../../editor/jsdom_range_shim";
import { SettingsStore } from "../../editor/settings_store";
import { LayoutStore } from "../layout_store";
import { AppShell } from "./AppShell";
import { SAMPLE_DOCUMENT } from "./sample_document";

let host: FakeHost;
let viewRef: { current: EditorView | null };
const editorText = () => viewRef.current!.state.doc.toString();

async function showShell() {
  viewRef = { current: null };
  const result = render(<AppShell viewRef={viewRef} />);
  // Let the start-up path request and any open it starts finish.
  await act(async () => {
    for (let i = 0; i < 10; i++) await Promise.resolve();
  });
  return result;
}

function press(key: string, mods: KeyboardEventInit = {}, target: EventTarget = window): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { key, ctrlKey: true, bubbles: true, cancelable: true, ...mods });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

function typeInEditor(text: string) {
  act(() => {
    const view = viewRef.current!;
    view.dispatch({ changes: { from: view.state.doc.length, insert: text } });
  });
}

beforeEach(() => {
  installRangeGeometry();
  resetStores();
  SettingsStore.setState({ leftSidebarOpen: true, rightSidebarOpen: true });
  host = installFakeHost().addFile("/n/a.md", "# A\n").addFile("/n/b.md", "# B\n");
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("AppShell at start-up without a file", () => {
  it("shows the sample document in the full layout, with nothing to save", async () => {
    const { container } = await showShell();
    const shell = container.querySelector(".app-shell")!;
    expect([...shell.children].map((c) => c.className)).toEqual(["toolbar", "app-main", "statusbar"]);
    const main = shell.querySelector(".app-main")!;
    expect([...main.children].map((c) => c.className)).toEqual(["sidebar-files", "editor-column", "sidebar-outline"]);
    expect(container.querySelector(".editor-column .editor-host")).not.toBeNull();
    expect(container.querySelector(".tabbar")).toBeNull();
    expect(container.querySelector(".fm-panel")).toBeNull();
    expect(editorText()).toBe(SAMPLE_DOCUMENT);
    expect(document.title).toBe("Velora MD");
    expect(screen.getByRole("button", { name: "保存" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "名前を付けて保存" })).toHaveProperty("disabled", true);
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
  });

  it("hands the colour theme to the page root and the editor, also to a tab opened later", async () => {
    await showShell();
    act(() => LayoutStore.getState().toggleTheme());
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    expect(viewRef.current!.state.facet(EditorView.darkTheme)).toBe(true);
    await act(() => openFileInTab("/n/a.md", viewRef));
    expect(editorText()).toBe("# A\n");
    expect(viewRef.current!.state.facet(EditorView.darkTheme)).toBe(true);
    act(() => LayoutStore.getState().toggleTheme());
    expect(viewRef.current!.state.facet(EditorView.darkTheme)).toBe(false);
  });

  it("opens the sidebars as the settings left them", async () => {
    SettingsStore.setState({ leftSidebarOpen: false, rightSidebarOpen: true });
    const { container } = await showShell();
    expect(container.querySelector(".sidebar-files")).toBeNull();
    expect(container.querySelector(".sidebar-outline")).not.toBeNull();
  });

  it("Ctrl+S and Ctrl+Shift+S do nothing but still keep the key from the web view", async () => {
    await showShell();
    typeInEditor("edits to the sample");
    expect(press("s").defaultPrevented).toBe(true);
    expect(press("S", { shiftKey: true }).defaultPrevented).toBe(true);
    expect(host.callsOf("save_file")).toEqual([]);
    expect(host.callsOf("plugin:dialog|save")).toEqual([]);
    expect(document.title).toBe("Velora MD");
  });

  it("passes Ctrl+W through untouched when no tab is open", async () => {
    await showShell();
    expect(press("w").defaultPrevented).toBe(false);
  });

  it("toggles a sidebar with Ctrl+Shift+E and stores the choice", async () => {
    const { container } = await showShell();
    press("E", { shiftKey: true });
    expect(container.querySelector(".sidebar-files")).toBeNull();
    expect(LayoutStore.getState().leftSidebarOpen).toBe(false);
    expect(SettingsStore.getState().leftSidebarOpen).toBe(false);
    press("O", { shiftKey: true });
    expect(SettingsStore.getState().rightSidebarOpen).toBe(false);
  });
});

describe("AppShell with a start-up file", () => {
  it("opens the file in a tab with its folder as the workspace", async () => {
    host.startupPath = "/n/a.md";
    const { container } = await showShell();
    expect(LayoutStore.getState().workspace?.rootPath).toBe("/n");
    expect(container.querySelector(".tabbar")).not.toBeNull();
    expect(editorText()).toBe("# A\n");
    expect(document.title).toBe("a.md — Velora MD");
    typeInEditor("x");
    expect(document.title).toBe("● a.md — Velora MD");
  });

  it("copies a keystroke and a save into the tab once each", async () => {
    host.startupPath = "/n/a.md";
    await showShell();
    const changes = vi.fn();
    const stop = TabStore.subscribe(changes);
    typeInEditor("x");
    expect(changes).toHaveBeenCalledOnce();
    press("s");
    await act(async () => {
      await vi.waitFor(() => expect(host.files.get("/n/a.md")).toBe("# A\nx"));
    });
    stop();
    expect(changes).toHaveBeenCalledTimes(2);
    expect(TabStore.getState().getActive()).toMatchObject({ dirty: false, savedBody: "# A\nx" });
  });

  it("holds an empty editor that takes no typing until the restore is done, then shows the start-up file, not the sample", async () => {
    host.startupPath = "/n/a.md";
    viewRef = { current: null };
    render(<AppShell viewRef={viewRef} />);
    const view = viewRef.current!;
    expect([view.state.doc.toString(), view.state.facet(EditorView.editable)]).toEqual(["", false]);
    await act(async () => {
      for (let i = 0; i < 10; i++) await Promise.resolve();
    });
    expect([editorText(), view.state.facet(EditorView.editable)]).toEqual(["# A\n", true]);
  });

  it("logs a start-up file it cannot open and stays on the sample", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    host.startupPath = "/n/gone.md";
    await showShell();
    expect(logged).toHaveBeenCalledWith("起動引数のファイルを開けません:", "path not found: /n/gone.md");
    expect(editorText()).toBe(SAMPLE_DOCUMENT);
  });

  it("saves with Ctrl+S, also with Caps Lock, and not during a composition", async () => {
    host.startupPath = "/n/a.md";
    await showShell();
    typeInEditor("x");
    expect(press("s", { isComposing: true }).defaultPrevented).toBe(false);
    expect(host.callsOf("save_file")).toEqual([]);
    press("S");
    await act(async () => {
      await vi.waitFor(() => expect(host.files.get("/n/a.md")).toBe("# A\nx"));
    });
    expect(host.callsOf("plugin:dialog|save")).toEqual([]);
    expect(document.title).toBe("a.md — Velora MD");
  });

  it("Ctrl+W on a modified tab asks; キャンセル keeps it, 保存せずに閉じる brings the sample back fresh", async () => {
    host.startupPath = "/n/a.md";
    const { container } = await showShell();
    typeInEditor("x");
    expect(press("W", { shiftKey: true }).defaultPrevented).toBe(true);
    const dialog = screen.getByRole("dialog", { name: "未保存の変更があります" });
    expect(dialog.textContent).toContain("このタブには保存されていない変更があります。どうしますか？");
    expect([...dialog.querySelectorAll("button")].map((b) => b.textContent)).toEqual([
      "保存して閉じる",
      "保存せずに閉じる",
      "キャンセル",
    ]);
    fireEvent.click(screen.getByText("キャンセル"));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(TabStore.getState().openTabs).toHaveLength(1);

    press("w");
    fireEvent.click(screen.getByText("保存せずに閉じる"));
    expect(container.querySelector(".tabbar")).toBeNull();
    expect(editorText()).toBe(SAMPLE_DOCUMENT);
    expect(DocumentStore.getState().loadSeq).toBeGreaterThan(0);
    expect(document.title).toBe("Velora MD");
  });

  it("asks before the window closes with unsaved work; 閉じる closes it", async () => {
    const close = vi.spyOn(window, "close").mockImplementation(() => undefined);
    host.startupPath = "/n/a.md";
    await showShell();
    expect(window.__veloraCloseRequested?.()).toBe(true);
    typeInEditor("x");
    let answer: boolean | undefined;
    act(() => {
      answer = window.__veloraCloseRequested?.();
    });
    expect(answer).toBe(false);
    const dialog = screen.getByRole("dialog", { name: "未保存の変更があります" });
    expect(dialog.textContent).toContain("保存されていない変更のあるタブがあります。閉じると変更は失われます。");
    expect([...dialog.querySelectorAll("button")].map((b) => [b.textContent, b.className])).toEqual([
      ["閉じる", "dialog-btn danger"],
      ["キャンセル", "dialog-btn ghost"],
    ]);
    fireEvent.click(screen.getByText("閉じる"));
    await waitFor(() => expect(close).toHaveBeenCalledOnce());
    expect(host.callsOf("save_file")).toEqual([]);
  });

  it("shows the extra-keys question with the key names and saves once agreed", async () => {
    host.addFile("/n/k.md", "---\nid: k\ntitle: K\nnote: n\nauthor: me\ntags: []\ncreated_at: c\nupdated_at: u\n---\n");
    host.startupPath = "/n/k.md";
    const { container } = await showShell();
    expect(container.querySelector(".fm-panel")).not.toBeNull();
    const fm = DocumentStore.getState().frontmatter;
    if (fm?.kind !== "knowledge-md") throw new Error("not knowledge");
    act(() => DocumentStore.getState().updateFrontmatter({ ...fm, title: "K2" }));
    press("s");
    const dialog = await screen.findByRole("dialog", { name: "テンプレ外のキーがあります" });
    expect(dialog.querySelector(".dialog-message")?.textContent).toBe("保存するとテンプレ外のキーが削除されます：note, author");
    fireEvent.click(screen.getByText("削除して保存"));
    await act(async () => {
      await vi.waitFor(() => expect(DocumentStore.getState().fmDirty).toBe(false));
    });
    expect(host.files.get("/n/k.md")).toContain("title: K2\n");
  });
});
