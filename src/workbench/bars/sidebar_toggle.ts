// Showing or hiding a sidebar writes two stores: LayoutStore, which the
// window follows now, and SettingsStore, so that the next start opens the
// same way. The toolbar buttons and the keyboard shortcuts share this rule.
import { SettingsStore } from "../../editor/settings_store";
import { LayoutStore } from "../layout_store";

export type SidebarSide = "left" | "right";

export function toggleSidebar(side: SidebarSide): void {
  const layout = LayoutStore.getState();
  const settings = SettingsStore.getState();
  if (side === "left") {
    const next = !layout.leftSidebarOpen;
    layout.toggleLeftSidebar();
    settings.setLeftSidebarOpen(next);
  } else {
    const next = !layout.rightSidebarOpen;
    layout.toggleRightSidebar();
    settings.setRightSidebarOpen(next);
  }
}
