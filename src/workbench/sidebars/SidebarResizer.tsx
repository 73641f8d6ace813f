// The explorer's draggable right edge. Pointer only: it is announced as a
// separator with its range but takes no keyboard focus.
import { sidebarWidthLimits } from "../../editor/settings_store";
import { useSidebarResize } from "./use_sidebar_resize";

export interface SidebarResizerProps {
  widthPx: number;
}

export function SidebarResizer({ widthPx }: SidebarResizerProps) {
  const { dragging, onPointerDown } = useSidebarResize();
  return (
    <div
      className={dragging ? "sidebar-resizer dragging" : "sidebar-resizer"}
      role="separator"
      aria-orientation="vertical"
      aria-label="サイドバー幅"
      aria-valuemin={sidebarWidthLimits.min}
      aria-valuemax={sidebarWidthLimits.max}
      aria-valuenow={widthPx}
      onPointerDown={onPointerDown}
    />
  );
}
