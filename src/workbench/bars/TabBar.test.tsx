// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TabStore, type TabRecord } from "../../documents/tabs/tab_store";
import { tab } from "../../documents/testing/records";
import { TabBar } from "./TabBar";

afterEach(() => {
  cleanup();
  TabStore.setState({ openTabs: [], activeTabId: null });
});

function show(openTabs: TabRecord[], activeTabId: string | null) {
  TabStore.setState({ openTabs, activeTabId });
  const onSelect = vi.fn();
  const onClose = vi.fn();
  const result = render(<TabBar onSelect={onSelect} onClose={onClose} />);
  return { onSelect, onClose, ...result };
}

describe("TabBar", () => {
  it("takes no space while no tab is open", () => {
    const { container } = show([], null);
    expect(container.innerHTML).toBe("");
  });

  it.each([
    { name: "clean file", changes: {}, label: "a.md", tooltip: "/notes/a.md" },
    { name: "edited body", changes: { dirty: true }, label: "● a.md", tooltip: "/notes/a.md" },
    { name: "edited frontmatter", changes: { fmDirty: true }, label: "● a.md", tooltip: "/notes/a.md" },
    { name: "new document", changes: { isNew: true, path: null, displayName: "無題" }, label: "● 無題", tooltip: "無題" },
  ])("marks and names a $name", ({ changes, label, tooltip }) => {
    show([{ ...tab("a"), displayName: "a.md", ...changes }], "a");
    const t = screen.getByRole("tab");
    expect(t.querySelector(".tab-name")?.textContent).toBe(label);
    expect(t.getAttribute("title")).toBe(tooltip);
  });

  it("lists tabs in order under its name and marks the active one", () => {
    show([tab("a"), tab("b"), tab("c")], "b");
    expect(screen.getByRole("tablist", { name: "開いているファイル" })).toBeTruthy();
    const tabs = screen.getAllByRole("tab");
    expect(tabs.map((t) => t.getAttribute("title"))).toEqual(["/notes/a.md", "/notes/b.md", "/notes/c.md"]);
    expect(tabs.map((t) => t.className)).toEqual(["tab", "tab active", "tab"]);
    expect(tabs.map((t) => t.getAttribute("aria-selected"))).toEqual(["false", "true", "false"]);
  });

  it("selects with the label and closes with the close button without selecting", () => {
    const { onSelect, onClose } = show([{ ...tab("a"), displayName: "a.md" }, tab("b")], "b");
    const close = screen.getByRole("button", { name: "a.md を閉じる" });
    expect(close.getAttribute("title")).toBe("閉じる");
    fireEvent.click(close);
    expect(onClose).toHaveBeenCalledWith("a");
    expect(onSelect).not.toHaveBeenCalled();
    fireEvent.click(screen.getAllByRole("tab")[0].querySelector(".tab-label")!);
    expect(onSelect).toHaveBeenCalledWith("a");
  });
});
