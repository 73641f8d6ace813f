// The one place where editor states are built: the text plus the fixed list
// of editing behaviours, the Markdown language, the look, the live-preview
// layers and the listener that reports edits and drives the outline.
import { history } from "@codemirror/commands";
import { EditorState, type Extension, type Text } from "@codemirror/state";
import { EditorView, drawSelection, dropCursor, highlightActiveLine, keymap } from "@codemirror/view";
import { caretLineAnchor } from "./caret_line_anchor";
import { cursorBlink } from "./cursor_blink";
import { editorKeyBindings } from "./editor_keymap";
import { markVisibilitySlot, markVisibilityValue, themeDeclaration, themeSlot } from "./editor_slots";
import { characterCounts } from "./counts/character_counts";
import { countPublisher } from "./counts/count_store";
import { editorTheme } from "./editor_theme";
import { findAndReplace } from "./find/find_and_replace";
import { imagePaste } from "./image_paste";
import { linkPaste } from "./link_paste";
import { markdownSupport } from "./markdown_support";
import { headingIndex } from "./outline/heading_index";
import { scheduleOutlineUpdate } from "./outline/outline_updates";
import { livePreviewExtensions } from "./preview/live_preview";
import { provisionalStyling } from "./provisional_parse";
import { scrollSettling } from "./scroll_settling";
import { SettingsStore } from "./settings_store";
import { unsavedComparison } from "./unsaved_comparison";
import { viewportParse } from "./viewport_parse";

// Hands over the new state, not its text: a listener reads only what it needs
// (see unsaved_comparison.ts), so a keystroke never copies the document.
export type EditorChangeListener = (state: EditorState) => void;

function changeListener(onChange?: EditorChangeListener): Extension {
  return EditorView.updateListener.of((update) => {
    if (update.docChanged) onChange?.(update.state);
    if (update.docChanged || update.selectionSet) {
      scheduleOutlineUpdate(update.view, update.docChanged, update.selectionSet);
    }
  });
}

// How the window looks around the editor, handed in by whoever shows the
// state; a state shown later is brought up to date by the editor host.
export interface EditorLook {
  dark: boolean;
}

export function createEditorState(
  text: Text | string,
  onChange?: EditorChangeListener,
  look: EditorLook = { dark: false },
): EditorState {
  const settings = SettingsStore.getState();
  return EditorState.create({
    doc: text,
    extensions: [
      history({ minDepth: 100, newGroupDelay: 500 }),
      // The cursor blinks by its own timer, not by the drawn cursor's
      // animation (see cursor_blink.ts).
      [drawSelection({ cursorBlinkRate: 0 }), cursorBlink(1200)],
      dropCursor(),
      EditorView.lineWrapping,
      keymap.of(editorKeyBindings),
      findAndReplace(),
      [characterCounts, countPublisher],
      markdownSupport(),
      // The outline's headings, from a scan of the whole text: the parser
      // may not have reached the end of a long one.
      headingIndex,
      linkPaste,
      imagePaste,
      editorTheme,
      themeSlot.of(themeDeclaration(look.dark)),
      markVisibilitySlot.of(markVisibilityValue(settings.showMarkdownMarks)),
      settings.highlightActiveLine ? highlightActiveLine() : [],
      // The lines the parser has not reached yet are drawn from a parse of a
      // short stretch of text around them.
      provisionalStyling,
      livePreviewExtensions(),
      scrollSettling,
      caretLineAnchor,
      viewportParse,
      unsavedComparison,
      changeListener(onChange),
      // One range only: the state reduces any multi-range selection, from a
      // command or a gesture, to its main range.
      EditorState.allowMultipleSelections.of(false),
    ],
  });
}
