// Shows the body font size for a moment after it changes (zoom keys, Ctrl+
// wheel, the settings dialog), then fades away. Nothing is shown at start.
import { useEffect, useRef, useState } from "react";
import { SettingsStore } from "../../editor/settings_store";
import { useStoreValue } from "../../shared/observable_store";

export const ZOOM_INDICATOR_MS = 1500;

export function zoomIndicatorText(pt: number): string {
  return `文字サイズ ${pt} pt`;
}

export function ZoomIndicator() {
  const pt = useStoreValue(SettingsStore, (s) => s.bodyFontPt);
  const shownPt = useRef(pt);
  const [visible, setVisible] = useState(false);

  useEffect(() => {
    if (pt === shownPt.current) return;
    shownPt.current = pt;
    setVisible(true);
    const timer = window.setTimeout(() => setVisible(false), ZOOM_INDICATOR_MS);
    return () => window.clearTimeout(timer);
  }, [pt]);

  if (!visible) return null;
  return (
    <div className="zoom-indicator" role="status" aria-live="polite">
      {zoomIndicatorText(pt)}
    </div>
  );
}
