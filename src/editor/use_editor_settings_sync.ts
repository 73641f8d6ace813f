// Keeps the live view in step with the settings and the colour theme, from
// the host's mount to its unmount. Each state carries its own slot contents,
// so only the state in the view is reconfigured.
import type { MutableRefObject } from "react";
import { useEffect } from "react";
import type { EditorView } from "@codemirror/view";
import { shallow } from "../shared/observable_store";
import { LayoutStore } from "../workbench/layout_store";
import { markVisibilitySlot, markVisibilityValue, themeDeclaration, themeSlot } from "./editor_slots";
import { SettingsStore, applyFontSettings } from "./settings_store";

export function useEditorSettingsSync(viewRef: MutableRefObject<EditorView | null>): void {
  useEffect(() => {
    applyFontSettings(SettingsStore.getState());
    const stops = [
      LayoutStore.subscribe(
        (s) => s.theme,
        (theme) => viewRef.current?.dispatch({ effects: themeSlot.reconfigure(themeDeclaration(theme)) }),
      ),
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
