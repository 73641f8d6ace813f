// The two parts of an editor state that follow live settings. Each state
// carries its own slot contents; the host reconfigures the one in the view.
import { Compartment, type Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { SettingsStore } from "./settings_store";
import { markVisibility } from "./preview/mark_visibility";

// Holds an empty style set that only declares light or dark, so that the
// editor's own base styles pick the matching variant.
export const themeSlot = new Compartment();

// One declaration of each kind, so a slot already holding the wanted one is
// recognised and left alone.
const lightDeclaration = EditorView.theme({}, { dark: false });
const darkDeclaration = EditorView.theme({}, { dark: true });

// Supplies whether the live-preview layers may hide markup.
export const markVisibilitySlot = new Compartment();

export function themeDeclaration(dark: boolean): Extension {
  return dark ? darkDeclaration : lightDeclaration;
}

export function markVisibilityValue(showMarkdownMarks: boolean): Extension {
  return markVisibility.of(showMarkdownMarks);
}

// A state restored from the tab cache carries the theme and mark visibility
// of the moment it was stored; the view shows the current ones.
export function bringSlotsUpToDate(view: EditorView, dark: boolean): void {
  view.dispatch({
    effects: [
      themeSlot.reconfigure(themeDeclaration(dark)),
      markVisibilitySlot.reconfigure(markVisibilityValue(SettingsStore.getState().showMarkdownMarks)),
    ],
  });
}
