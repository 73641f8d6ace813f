// Zoom: the keys and Ctrl+wheel change the body font size through the
// setting the settings dialog writes, so the same limits and rounding apply
// and the size is kept for the next start.
import { SettingsStore, defaultSettings } from "../../editor/settings_store";

// One zoom step in points; the setter rounds to half points and clamps.
const ZOOM_STEP_PT = 1;
// Wheel travel (pixels) that makes one step: a touchpad sends many small
// movements, a mouse wheel one large one.
const WHEEL_PIXELS_PER_STEP = 50;
const WHEEL_LINES_PER_STEP = 1;

export type ZoomDirection = "in" | "out" | "reset";

export function zoom(direction: ZoomDirection): void {
  const settings = SettingsStore.getState();
  if (direction === "reset") settings.setBodyFontPt(defaultSettings.bodyFontPt);
  else settings.setBodyFontPt(settings.bodyFontPt + (direction === "in" ? ZOOM_STEP_PT : -ZOOM_STEP_PT));
}

/** Ctrl+wheel over the window zooms instead of scrolling. Returns the unbinding. */
export function bindWheelZoom(): () => void {
  let travel = 0;
  const onWheel = (event: WheelEvent) => {
    if (!event.ctrlKey && !event.metaKey) return;
    event.preventDefault();
    const perStep = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? WHEEL_PIXELS_PER_STEP : WHEEL_LINES_PER_STEP;
    travel += event.deltaY;
    if (Math.abs(travel) < perStep) return;
    zoom(travel < 0 ? "in" : "out");
    travel = 0;
  };
  window.addEventListener("wheel", onWheel, { passive: false, capture: true });
  return () => window.removeEventListener("wheel", onWheel, { capture: true });
}
