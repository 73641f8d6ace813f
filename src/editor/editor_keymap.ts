// The editor's key bindings. The Markdown Enter and Backspace come from the
// Markdown language at a higher precedence and run before these.
import {
  copyLineDown,
  copyLineUp,
  cursorMatchingBracket,
  cursorSyntaxLeft,
  cursorSyntaxRight,
  deleteLine,
  indentLess,
  indentMore,
  indentSelection,
  insertBlankLine,
  moveLineDown,
  moveLineUp,
  redo,
  redoSelection,
  selectLine,
  selectParentSyntax,
  selectSyntaxLeft,
  selectSyntaxRight,
  simplifySelection,
  standardKeymap,
  toggleBlockComment,
  toggleComment,
  undo,
  undoSelection,
} from "@codemirror/commands";
import type { KeyBinding } from "@codemirror/view";
import { toggleInlineCode, toggleLink, toggleStrikethrough, toggleStrong } from "./formatting/toggle_markup";

// Everything but what would add selection ranges (the editor keeps one) or
// trap the Tab key.
const structureBindings: readonly KeyBinding[] = [
  { key: "Alt-ArrowLeft", run: cursorSyntaxLeft, shift: selectSyntaxLeft },
  { key: "Alt-ArrowRight", run: cursorSyntaxRight, shift: selectSyntaxRight },
  { key: "Alt-ArrowUp", run: moveLineUp },
  { key: "Shift-Alt-ArrowUp", run: copyLineUp },
  { key: "Alt-ArrowDown", run: moveLineDown },
  { key: "Shift-Alt-ArrowDown", run: copyLineDown },
  // Collapses a non-empty selection to a caret at its head.
  { key: "Escape", run: simplifySelection },
  { key: "Mod-Enter", run: insertBlankLine },
  { key: "Alt-l", run: selectLine },
  { key: "Mod-i", run: selectParentSyntax, preventDefault: true },
  { key: "Mod-[", run: indentLess },
  { key: "Mod-]", run: indentMore },
  { key: "Mod-Alt-\\", run: indentSelection },
  { key: "Shift-Mod-k", run: deleteLine },
  { key: "Shift-Mod-\\", run: cursorMatchingBracket },
  // Markdown's comment is the HTML block comment, so both use "<!--" "-->".
  { key: "Mod-/", run: toggleComment },
  { key: "Alt-A", run: toggleBlockComment },
];

const historyBindings: readonly KeyBinding[] = [
  { key: "Mod-z", run: undo, preventDefault: true },
  { key: "Mod-y", run: redo, preventDefault: true },
  { key: "Mod-u", run: undoSelection, preventDefault: true },
  { key: "Alt-u", run: redoSelection, preventDefault: true },
];

// Markup around the selection or the word at the caret; Ctrl+I stays the
// syntax selection above.
const formattingBindings: readonly KeyBinding[] = [
  { key: "Mod-b", run: toggleStrong, preventDefault: true },
  { key: "Shift-Mod-x", run: toggleStrikethrough, preventDefault: true },
  { key: "Mod-k", run: toggleLink, preventDefault: true },
  { key: "Mod-`", run: toggleInlineCode, preventDefault: true },
];

export const editorKeyBindings: readonly KeyBinding[] = [
  ...structureBindings,
  ...historyBindings,
  ...formattingBindings,
  ...standardKeymap,
];
