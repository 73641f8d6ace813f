// The entry of the page the editor benchmark runs in (`vite build --mode
// bench`): the program's own page, plus window.veloraBench, which builds
// editors the way the program does and the plain yardstick beside them. The
// program's shipped page has neither. The per-key steps are timed with
// view plugins and listeners the benchmark adds to a state, and the
// outline's rebuild is run at once instead of on its timer.
import { ensureSyntaxTree, forceParsing, syntaxTree } from "@codemirror/language";
import { Prec, StateEffect } from "@codemirror/state";
import { EditorView, ViewPlugin } from "@codemirror/view";
import { createEditorState } from "../editor/create_editor_state";
import { headingList } from "../editor/outline/heading_index";
import { rebuildOutline } from "../editor/outline/outline_updates";
import { createBareEditorState } from "./bare_editor_state";
import "../workbench/shell/main";

Object.assign(window, {
  veloraBench: {
    EditorView,
    ViewPlugin,
    StateEffect,
    Prec,
    createEditorState,
    createBareEditorState,
    forceParsing,
    ensureSyntaxTree,
    syntaxTree,
    headingList,
    rebuildOutline,
  },
});
