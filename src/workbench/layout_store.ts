// Window-wide interface state that belongs to no document: the colour theme,
// the open workspace folder and whether the two sidebars are shown. Never
// persisted: every run starts light, with no folder and both sidebars open
// (the shell copies the stored sidebar flags in at start-up).
import { createObservableStore } from "../shared/observable_store";
import type { WorkspaceNode } from "../shared/host";

export type ThemeName = "light" | "dark";

// What the left sidebar shows: the folder's tree or the workspace search.
export type LeftPanel = "explorer" | "search";

// The open folder. A value: every load or reload stores a new record.
export interface WorkspaceState {
  rootPath: string;
  fileTree: WorkspaceNode;
  loadedAt: number;
}

export interface LayoutState {
  // Only "light" and "dark" mean something; readers go through resolveTheme.
  theme: string;
  workspace: WorkspaceState | null;
  leftSidebarOpen: boolean;
  rightSidebarOpen: boolean;
  leftPanel: LeftPanel;
  toggleTheme(): void;
  setWorkspace(ws: WorkspaceState): void;
  setLeftSidebarOpen(open: boolean): void;
  setRightSidebarOpen(open: boolean): void;
  toggleLeftSidebar(): void;
  toggleRightSidebar(): void;
  // Opens the left sidebar on this panel.
  showLeftPanel(panel: LeftPanel): void;
}

export function resolveTheme(value: unknown): ThemeName {
  return value === "dark" ? "dark" : "light";
}

export const LayoutStore = createObservableStore<LayoutState>((set) => ({
  theme: "light",
  workspace: null,
  leftSidebarOpen: true,
  rightSidebarOpen: true,
  leftPanel: "explorer",
  toggleTheme: () => set((s) => ({ theme: resolveTheme(s.theme) === "dark" ? "light" : "dark" })),
  setWorkspace: (ws) => set({ workspace: ws }),
  setLeftSidebarOpen: (open) => set({ leftSidebarOpen: open }),
  setRightSidebarOpen: (open) => set({ rightSidebarOpen: open }),
  toggleLeftSidebar: () => set((s) => ({ leftSidebarOpen: !s.leftSidebarOpen })),
  toggleRightSidebar: () => set((s) => ({ rightSidebarOpen: !s.rightSidebarOpen })),
  showLeftPanel: (panel) => set({ leftPanel: panel, leftSidebarOpen: true }),
}));

// Publishes the resolved theme on the page root, where the style sheet picks
// its palette, now and after every change. Returns the unbinding function.
export function bindThemeAttribute(): () => void {
  const publish = (theme: string) => document.documentElement.setAttribute("data-theme", resolveTheme(theme));
  publish(LayoutStore.getState().theme);
  return LayoutStore.subscribe((s) => s.theme, publish);
}
