// The shown document's counts for the status bar: a view plugin publishes
// them after every edit, selection change and state swap.
import { ViewPlugin, type EditorView, type ViewUpdate } from "@codemirror/view";
import { createObservableStore } from "../../shared/observable_store";
import { documentCharacters, selectionCharacters } from "./character_counts";

export interface CountState {
  // null until an editor shows a document.
  characters: number | null;
  selected: number;
  show(characters: number, selected: number): void;
}

export const CountStore = createObservableStore<CountState>((set) => ({
  characters: null,
  selected: 0,
  show: (characters, selected) => set({ characters, selected }),
}));

function publish(view: EditorView): void {
  CountStore.getState().show(documentCharacters(view.state), selectionCharacters(view.state));
}

export const countPublisher = ViewPlugin.fromClass(
  class {
    constructor(view: EditorView) {
      publish(view);
    }
    update(update: ViewUpdate): void {
      if (update.docChanged || update.selectionSet) publish(update.view);
    }
  },
);
