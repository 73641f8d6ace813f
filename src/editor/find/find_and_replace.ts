// Find and replace in the document: CodeMirror's search package with this
// program's panel, Japanese texts and keys. Ctrl+F and Ctrl+H come through
// the window's shortcut table (openFind); F3, Shift+F3 and Escape belong to
// the editor and the panel.
import { closeSearchPanel, findNext, findPrevious, openSearchPanel, search, setSearchQuery } from "@codemirror/search";
import { isolateHistory } from "@codemirror/commands";
import { EditorState, type Extension } from "@codemirror/state";
import { type EditorView, keymap } from "@codemirror/view";
import { findOptionsField, setFindOptions } from "./find_options";
import { FindPanel } from "./find_panel";
import { findPhrases } from "./find_phrases";
import { buildSearchQuery } from "./find_query";

const panels = new WeakMap<EditorView, FindPanel>();

function createPanel(view: EditorView): FindPanel {
  const panel = new FindPanel(view);
  panels.set(view, panel);
  return panel;
}

// A short selection on one line is what the user wants to find.
function selectedSearchText(view: EditorView): string | null {
  const { from, to, empty } = view.state.selection.main;
  if (empty || to - from > 100) return null;
  const text = view.state.sliceDoc(from, to);
  return text.includes("\n") ? null : text;
}

/** Opens the panel (or moves into it) with the search field focused; `replace` also shows the replace row. */
export function openFind(view: EditorView, replace = false): void {
  openSearchPanel(view);
  const options = view.state.field(findOptionsField);
  const search = selectedSearchText(view) ?? options.search;
  const next = { ...options, search, replaceShown: options.replaceShown || replace };
  // The package put the selection in as its own kind of query; ours replaces it.
  view.dispatch({ effects: [setFindOptions.of(next), setSearchQuery.of(buildSearchQuery(next))] });
  panels.get(view)?.focus(replace ? "replace" : "search");
}

const findKeyBindings = keymap.of([
  { key: "F3", run: findNext, shift: findPrevious, scope: "editor search-panel", preventDefault: true },
  { key: "Escape", run: closeSearchPanel, scope: "search-panel" },
]);

// "置換" and "すべて置換" are one undo step each, never merged with typing
// or with the replacement before.
const replacementsStandAlone = EditorState.transactionExtender.of((tr) =>
  tr.isUserEvent("input.replace") ? { annotations: isolateHistory.of("full") } : null,
);

export function findAndReplace(): Extension {
  return [findOptionsField, search({ top: true, createPanel }), findKeyBindings, findPhrases, replacementsStandAlone];
}
