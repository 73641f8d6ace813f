// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DocumentStore } from "../../documents/tabs/document_store";
import { SettingsStore } from "../../editor/settings_store";
import type { WorkspaceNode } from "../../shared/host";
import { LayoutStore } from "../layout_store";
import { ExplorerSidebar } from "./ExplorerSidebar";

const file = (path: string): WorkspaceNode => ({ name: path.slice(path.lastIndexOf("/") + 1), path, kind: "file" });
const dir = (path: string, children: WorkspaceNode[]): WorkspaceNode => ({
  name: path.slice(path.lastIndexOf("/") + 1),
  path,
  kind: "directory",
  children,
});

// /ws: guides/ (deep/ (x.md), how.md), empty/, a.md, B.md
const tree = dir("/ws", [
  dir("/ws/guides", [dir("/ws/guides/deep", [file("/ws/guides/deep/x.md")]), file("/ws/guides/how.md")]),
  dir("/ws/empty", []),
  file("/ws/a.md"),
  file("/ws/B.md"),
]);

function openWorkspace(rootPath: string, fileTree: WorkspaceNode = tree) {
  act(() => LayoutStore.setState({ workspace: { rootPath, fileTree, loadedAt: 0 } }));
}

function show() {
  const onOpenWorkspace = vi.fn();
  const onOpenFile = vi.fn();
  render(<ExplorerSidebar onOpenWorkspace={onOpenWorkspace} onOpenFile={onOpenFile} onOpenMatch={vi.fn()} />);
  return { onOpenWorkspace, onOpenFile };
}

const row = (name: string) => screen.getByText(name).closest(".file-tree-row") as HTMLElement;
const rowNames = () => Array.from(document.querySelectorAll(".file-tree-name")).map((n) => n.textContent);

beforeEach(() => {
  LayoutStore.setState({ workspace: null });
  DocumentStore.setState({ path: null });
  SettingsStore.setState({ sidebarWidthPx: 248 });
});
afterEach(cleanup);

describe("ExplorerSidebar without a workspace", () => {
  it("invites to open a folder", () => {
    const { onOpenWorkspace } = show();
    expect(screen.getByRole("tab", { name: "エクスプローラー" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByText("フォルダが開かれていません。")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "フォルダを開く" }));
    expect(onOpenWorkspace).toHaveBeenCalledOnce();
  });
});

describe("ExplorerSidebar root name", () => {
  it.each([
    ["/home/me/notes", "notes"],
    ["C:\\notes\\", "notes"],
    ["/", "/"],
  ])("names %j as %j with the full path as tooltip", (rootPath, name) => {
    show();
    openWorkspace(rootPath, dir(rootPath, []));
    const root = document.querySelector(".sidebar-root-name") as HTMLElement;
    expect([root.textContent, root.title]).toEqual([name, rootPath]);
    expect(screen.getByRole("tree").children.length).toBe(0);
  });
});

describe("FileTree", () => {
  it("lists in the listing's order with the top level expanded and deeper levels collapsed", () => {
    show();
    openWorkspace("/ws");
    expect(rowNames()).toEqual(["guides", "deep", "how.md", "empty", "a.md", "B.md"]);
    const items = screen.getAllByRole("treeitem");
    expect(items.map((i) => i.getAttribute("aria-expanded"))).toEqual(["true", "false", null, "true", null, null]);
  });

  it.each([
    ["guides", "8px"],
    ["deep", "22px"],
    ["how.md", "22px"],
  ])("indents %s by %s", (name, padding) => {
    show();
    openWorkspace("/ws");
    expect(row(name).style.paddingLeft).toBe(padding);
  });

  it("indents a directory two levels down by 36 px, starting collapsed", () => {
    show();
    openWorkspace("/ws");
    fireEvent.click(row("deep"));
    expect(row("x.md").style.paddingLeft).toBe("36px");
  });

  it("toggles a directory on a row click and keeps the flag across a reload of the same folder", () => {
    show();
    openWorkspace("/ws");
    fireEvent.click(row("guides"));
    expect(rowNames()).toEqual(["guides", "empty", "a.md", "B.md"]);
    openWorkspace("/ws", { ...tree });
    expect(rowNames()).toEqual(["guides", "empty", "a.md", "B.md"]);
    fireEvent.click(row("guides"));
    expect(rowNames()).toContain("how.md");
  });

  it("opens a file on click", () => {
    const { onOpenFile } = show();
    openWorkspace("/ws");
    fireEvent.click(row("how.md"));
    expect(onOpenFile).toHaveBeenCalledWith("/ws/guides/how.md");
  });

  it.each([
    { active: "/ws/a.md", highlighted: ["a.md"] },
    { active: "/ws/A.md", highlighted: [] },
    { active: "/ws//a.md", highlighted: [] },
    { active: "\\ws\\a.md", highlighted: [] },
    { active: null, highlighted: [] },
  ])("highlights by exact path text: $active", ({ active, highlighted }) => {
    DocumentStore.setState({ path: active });
    show();
    openWorkspace("/ws");
    const rows = Array.from(document.querySelectorAll(".file-tree-row.active"));
    expect(rows.map((r) => r.textContent)).toEqual(highlighted);
    const selected = screen.getAllByRole("treeitem").filter((i) => i.getAttribute("aria-selected") === "true");
    expect(selected.map((i) => i.textContent)).toEqual(highlighted);
  });
});

describe("sidebar resizer", () => {
  const captured = new Set<number>();
  beforeEach(() => {
    captured.clear();
    HTMLElement.prototype.setPointerCapture = (id: number) => void captured.add(id);
    HTMLElement.prototype.releasePointerCapture = (id: number) => void captured.delete(id);
    HTMLElement.prototype.hasPointerCapture = (id: number) => captured.has(id);
  });

  const separator = () => screen.getByRole("separator", { name: "サイドバー幅" });
  const width = () => SettingsStore.getState().sidebarWidthPx;
  const moveTo = (clientX: number) => fireEvent.pointerMove(window, { clientX });

  it("announces its range and the current width", () => {
    show();
    const s = separator();
    expect([s.getAttribute("aria-valuemin"), s.getAttribute("aria-valuemax"), s.getAttribute("aria-valuenow")]).toEqual([
      "160",
      "520",
      "248",
    ]);
    expect(s.hasAttribute("tabindex")).toBe(false);
    expect((document.querySelector(".sidebar-files") as HTMLElement).style.width).toBe("248px");
  });

  it("follows the pointer, stops at the bounds and re-enters where the pointer is", () => {
    show();
    fireEvent.pointerDown(separator(), { clientX: 300, pointerId: 7 });
    expect(captured.has(7)).toBe(true);
    moveTo(350.4);
    expect(width()).toBe(298);
    moveTo(0);
    expect(width()).toBe(160);
    // Back from far left: the width is start + travel, not the clamped value plus the step back.
    moveTo(250);
    expect(width()).toBe(198);
    moveTo(900);
    expect(width()).toBe(520);
    moveTo(500);
    expect(width()).toBe(448);
    expect(separator().getAttribute("aria-valuenow")).toBe("448");
  });

  it("ends the drag on a pointer up anywhere and releases the capture", () => {
    show();
    fireEvent.pointerDown(separator(), { clientX: 300, pointerId: 3 });
    expect(separator().className).toBe("sidebar-resizer dragging");
    fireEvent.pointerUp(document.body, { clientX: 320, pointerId: 3 });
    expect(captured.has(3)).toBe(false);
    expect(separator().className).toBe("sidebar-resizer");
    moveTo(600);
    expect(width()).toBe(248);
  });

  it("stops listening when the sidebar closes during a drag", () => {
    const { unmount } = render(<ExplorerSidebar onOpenWorkspace={() => {}} onOpenFile={() => {}} onOpenMatch={() => {}} />);
    fireEvent.pointerDown(separator(), { clientX: 300, pointerId: 1 });
    unmount();
    moveTo(400);
    expect(width()).toBe(248);
  });
});
