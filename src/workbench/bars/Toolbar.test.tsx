// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SettingsStore } from "../../editor/settings_store";
import { LayoutStore } from "../layout_store";
import { Toolbar, type ToolbarProps } from "./Toolbar";

beforeEach(() => {
  LayoutStore.setState({ theme: "light", leftSidebarOpen: true, rightSidebarOpen: true });
  SettingsStore.setState({ leftSidebarOpen: true, rightSidebarOpen: true });
});
afterEach(cleanup);

function show(overrides: Partial<ToolbarProps> = {}) {
  const props: ToolbarProps = {
    onOpenWorkspace: vi.fn(),
    onOpenFile: vi.fn(),
    onNewFile: vi.fn(),
    onSave: vi.fn(),
    onSaveAs: vi.fn(),
    onOpenSettings: vi.fn(),
    onOpenHelp: vi.fn(),
    canSave: false,
    canSaveAs: false,
    dirty: false,
    ...overrides,
  };
  render(<Toolbar {...props} />);
  return props;
}

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("Toolbar", () => {
  it("names every button, with its tooltip, in order", () => {
    show();
    const buttons = screen.getAllByRole("button");
    expect(buttons.map((b) => [b.getAttribute("aria-label"), b.title])).toEqual([
      ["新規作成", "新規作成"],
      ["フォルダを開く", "フォルダを開く"],
      ["ファイルを開く", "ファイルを開く"],
      ["保存", "保存（Ctrl+S）"],
      ["名前を付けて保存", "名前を付けて保存"],
      ["ファイルツリーの表示切替", "ファイルツリー（Ctrl+Shift+E）"],
      ["アウトラインの表示切替", "アウトライン（Ctrl+Shift+O）"],
      ["テーマ切替", "ダークテーマへ"],
      ["設定", "設定"],
      ["ヘルプを開く", "ヘルプ"],
    ]);
    expect(document.querySelector(".toolbar-brand")?.textContent).toBe("Velora MD");
  });

  it.each([
    { canSave: false, canSaveAs: false },
    { canSave: true, canSaveAs: true },
    { canSave: false, canSaveAs: true },
  ])("enables save $canSave and save as $canSaveAs", ({ canSave, canSaveAs }) => {
    const props = show({ canSave, canSaveAs });
    expect(button("保存").disabled).toBe(!canSave);
    expect(button("名前を付けて保存").disabled).toBe(!canSaveAs);
    fireEvent.click(button("保存"));
    expect(props.onSave).toHaveBeenCalledTimes(canSave ? 1 : 0);
  });

  it.each([
    { docName: undefined, dirty: true, text: "" },
    { docName: "a.md", dirty: false, text: "a.md" },
    { docName: "a.md", dirty: true, text: "● a.md" },
  ])("shows the document name $docName (dirty $dirty) as $text", ({ docName, dirty, text }) => {
    show({ docName, dirty });
    expect(document.querySelector(".toolbar-doc")?.textContent).toBe(text);
  });

  it("forwards the plain actions", () => {
    const props = show();
    for (const [name, handler] of [
      ["新規作成", props.onNewFile],
      ["フォルダを開く", props.onOpenWorkspace],
      ["ファイルを開く", props.onOpenFile],
      ["設定", props.onOpenSettings],
      ["ヘルプを開く", props.onOpenHelp],
    ] as const) {
      fireEvent.click(button(name));
      expect(handler).toHaveBeenCalledTimes(1);
    }
  });

  it("toggles a sidebar in the layout and stores the new value in the settings", () => {
    show();
    const explorer = button("ファイルツリーの表示切替");
    expect(explorer.getAttribute("aria-pressed")).toBe("true");
    expect(explorer.className).toBe("toolbar-btn pressed");
    fireEvent.click(explorer);
    expect(LayoutStore.getState().leftSidebarOpen).toBe(false);
    expect(SettingsStore.getState().leftSidebarOpen).toBe(false);
    expect(explorer.getAttribute("aria-pressed")).toBe("false");
    expect(explorer.className).toBe("toolbar-btn");

    // The layout flag decides, even when the stored flag disagrees with it.
    LayoutStore.setState({ rightSidebarOpen: false });
    SettingsStore.setState({ rightSidebarOpen: false });
    fireEvent.click(button("アウトラインの表示切替"));
    expect(LayoutStore.getState().rightSidebarOpen).toBe(true);
    expect(SettingsStore.getState().rightSidebarOpen).toBe(true);
  });

  it("leaves the keyboard focus where it was when pressed with the mouse", () => {
    show();
    expect(fireEvent.mouseDown(button("設定"))).toBe(false);
  });

  it("switches the theme without storing it", () => {
    show();
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    fireEvent.click(button("テーマ切替"));
    expect(LayoutStore.getState().theme).toBe("dark");
    expect(button("テーマ切替").title).toBe("ライトテーマへ");
    expect(setItem).not.toHaveBeenCalled();
    setItem.mockRestore();
  });
});
