// Keeps the live view in step with the settings and with the colour theme
// the host is given, from the host's mount to its unmount. Each state carries its own slot contents,
// so only the state in the view is reconfigured.
import type { MutableRefObject } from "react";
import { useEffect } from "react";
import type { EditorView } from "@codemirror/view";
import { shallow } from "../shared/observable_store";
import { markVisibilitySlot, markVisibilityValue, themeDeclaration, themeSlot } from "./editor_slots";
import { applyFontSettings } from "./font_settings";
import { SettingsStore } from "./settings_store";

export function useEditorSettingsSync(viewRef: MutableRefObject<EditorView | null>, dark: boolean): void {
  useEffect(() => {
    const view = viewRef.current;
    const declaration = themeDeclaration(dark);
    if (view && themeSlot.get(view.state) !== declaration) {
      view.dispatch({ effects: themeSlot.reconfigure(declaration) });
    }
  }, [viewRef, dark]);

  useEffect(() => {
    applyFontSettings(SettingsStore.getState());
    const stops = [
      SettingsStore.subscribe(
        (s) => s.showMarkdownMarks,
        (show) => viewRef.current?.dispatch({ effects: markVisibilitySlot.reconfigure(markVisibilityValue(show)) }),
      ),
      SettingsStore.subscribe(
        (s) => ({ bodyFontPt: s.bodyFontPt, fontId: s.fontId }),
        (fonts) => {
          applyFontSettings(fonts);
          // Line heights change with the font, so the view measures again.
          viewRef.current?.requestMeasure();
        },
        { equalityFn: shallow },
      ),
    ];
    return () => stops.forEach((stop) => stop());
  }, [viewRef]);
}
