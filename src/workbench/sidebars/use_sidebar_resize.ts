// Dragging the explorer's edge. The width always follows the pointer: it is
// the width at pointer down plus the pointer's travel since then, and the
// settings setter rounds and clamps it. Feeding back the clamped width would
// make the edge lag behind the pointer after it went past a bound.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { SettingsStore } from "../../editor/settings_store";

export interface SidebarResize {
  dragging: boolean;
  onPointerDown: (event: ReactPointerEvent<HTMLElement>) => void;
}

export function useSidebarResize(): SidebarResize {
  const [dragging, setDragging] = useState(false);
  const endDrag = useRef<(() => void) | null>(null);

  // A sidebar closed in the middle of a drag must not leave listeners behind.
  useEffect(() => () => endDrag.current?.(), []);

  const onPointerDown = useCallback((event: ReactPointerEvent<HTMLElement>) => {
    event.preventDefault();
    endDrag.current?.();
    const target = event.currentTarget;
    const pointerId = event.pointerId;
    const startX = event.clientX;
    const startWidth = SettingsStore.getState().sidebarWidthPx;

    const move = (e: PointerEvent) => SettingsStore.getState().setSidebarWidthPx(startWidth + (e.clientX - startX));
    const end = () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", end);
      window.removeEventListener("pointercancel", end);
      if (target.hasPointerCapture?.(pointerId)) target.releasePointerCapture(pointerId);
      endDrag.current = null;
      setDragging(false);
    };

    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", end);
    // A cancelled pointer sends no pointer up; without this the drag would
    // resume on the next hover.
    window.addEventListener("pointercancel", end);
    target.setPointerCapture?.(pointerId);
    endDrag.current = end;
    setDragging(true);
  }, []);

  return { dragging, onPointerDown };
}
