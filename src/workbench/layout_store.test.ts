// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { LayoutStore, bindThemeAttribute, resolveTheme, type WorkspaceState } from "./layout_store";

const initial = LayoutStore.getState();
afterEach(() => LayoutStore.setState(initial, true));

describe("LayoutStore", () => {
  it("starts light, without a workspace, with both sidebars shown", () => {
    expect(initial.theme).toBe("light");
    expect(initial.workspace).toBeNull();
    expect(initial.leftSidebarOpen && initial.rightSidebarOpen).toBe(true);
  });

  it("toggles the theme there and back, and treats an unexpected value as light", () => {
    const { toggleTheme } = LayoutStore.getState();
    toggleTheme();
    expect(LayoutStore.getState().theme).toBe("dark");
    toggleTheme();
    expect(LayoutStore.getState().theme).toBe("light");
    LayoutStore.setState({ theme: "solarized" });
    toggleTheme();
    expect(LayoutStore.getState().theme).toBe("dark");
  });

  it("resolves anything but dark to light", () => {
    expect([resolveTheme("dark"), resolveTheme("light"), resolveTheme("Dark"), resolveTheme(undefined)]).toEqual([
      "dark", "light", "light", "light",
    ]);
  });

  it("notifies workspace observers for every new record, even of the same folder", () => {
    const seen = vi.fn();
    const stop = LayoutStore.subscribe((s) => s.workspace, seen);
    const ws = (): WorkspaceState => ({
      rootPath: "/notes",
      fileTree: { name: "notes", path: "/notes", kind: "directory", children: [] },
      loadedAt: 1,
    });
    LayoutStore.getState().setWorkspace(ws());
    LayoutStore.getState().setWorkspace(ws());
    stop();
    expect(seen).toHaveBeenCalledTimes(2);
  });

  it("sets and toggles the sidebar flags", () => {
    const s = LayoutStore.getState();
    s.toggleLeftSidebar();
    s.setRightSidebarOpen(false);
    expect(LayoutStore.getState()).toMatchObject({ leftSidebarOpen: false, rightSidebarOpen: false });
    s.setLeftSidebarOpen(true);
    s.toggleRightSidebar();
    expect(LayoutStore.getState()).toMatchObject({ leftSidebarOpen: true, rightSidebarOpen: true });
  });
});

describe("bindThemeAttribute", () => {
  it("publishes the resolved theme on the page root at once and on every change", () => {
    document.documentElement.setAttribute("data-theme", "light");
    LayoutStore.setState({ theme: "dark" });
    const unbind = bindThemeAttribute();
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    LayoutStore.getState().toggleTheme();
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    LayoutStore.setState({ theme: "weird" });
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    unbind();
    LayoutStore.getState().toggleTheme();
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
  });
});
