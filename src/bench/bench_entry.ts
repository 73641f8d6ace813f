// The entry of the page the editor benchmark runs in (`vite build --mode
// bench`): the program's own page, plus window.veloraBench, which builds
// editors the way the program does and the plain yardstick beside them. The
// program's shipped page has neither.
import { ensureSyntaxTree, forceParsing, syntaxTree } from "@codemirror/language";
import { EditorView } from "@codemirror/view";
import { createEditorState } from "../editor/create_editor_state";
import { documentHeadings } from "../editor/outline/heading_index";
import { createBareEditorState } from "./bare_editor_state";
import "../workbench/shell/main";

Object.assign(window, {
  veloraBench: { EditorView, createEditorState, createBareEditorState, forceParsing, ensureSyntaxTree, syntaxTree, documentHeadings },
});
