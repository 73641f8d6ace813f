// The shown document's counts for the status bar: a view plugin publishes
// them after every edit, selection change and state swap. A document is
// counted at once as far as one short slice goes; a longer one goes on in
// slices between frames (the count shows as unknown meanwhile), so that
// opening it is not held up by its count. Edits made meanwhile are applied
// to the finished table.
import type { ChangeSet } from "@codemirror/state";
import { type EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import { createObservableStore } from "../../shared/observable_store";
import { adoptCounts, countsReady, documentCharacters, selectionCharacters } from "./character_counts";
import { LineCountBuilder } from "./line_counts";

export interface CountState {
  // null until the shown document has been counted.
  characters: number | null;
  selected: number;
  show(characters: number | null, selected: number): void;
}

export const CountStore = createObservableStore<CountState>((set) => ({
  characters: null,
  selected: 0,
  show: (characters, selected) => set({ characters, selected }),
}));

const SLICE_MS = 8;
// A frame's pause between slices. The web engine collects garbage when the
// page leaves it idle time; slices back to back left none, and a 10 MB
// document's count piled up its short-lived strings until it was done
// (about 25 MB more at the web process's peak). Its count now takes about
// 3.5 s instead of 2 s, and keys pressed meanwhile wait less.
const PAUSE_MS = 16;

class CountPublisher {
  private builder: LineCountBuilder | null = null;
  // The edits since the builder's document, to apply once it is done.
  private pending: ChangeSet | null = null;
  private timer: number | null = null;

  constructor(private readonly view: EditorView) {
    this.publish();
  }

  update(update: ViewUpdate): void {
    if (this.builder && update.docChanged) {
      this.pending = this.pending ? this.pending.compose(update.changes) : update.changes;
    }
    if (update.docChanged || update.selectionSet) this.publish();
  }

  private publish(): void {
    const { state } = this.view;
    if (!countsReady(state) && !this.builder) this.startCounting();
    if (countsReady(state)) CountStore.getState().show(documentCharacters(state), selectionCharacters(state));
    else CountStore.getState().show(null, 0);
  }

  private startCounting(): void {
    const { state } = this.view;
    const builder = new LineCountBuilder(state.doc);
    const table = builder.step(SLICE_MS);
    if (table) {
      adoptCounts(state, table);
      return;
    }
    this.builder = builder;
    this.pending = null;
    this.scheduleSlice();
  }

  private scheduleSlice(): void {
    this.timer = window.setTimeout(() => {
      this.timer = null;
      const builder = this.builder;
      const table = builder?.step(SLICE_MS);
      if (!builder) return;
      if (!table) return this.scheduleSlice();
      if (this.pending) table.apply(this.pending, builder.doc, this.view.state.doc);
      this.builder = null;
      this.pending = null;
      adoptCounts(this.view.state, table);
      this.publish();
    }, PAUSE_MS);
  }

  destroy(): void {
    if (this.timer !== null) window.clearTimeout(this.timer);
    this.builder = null;
  }
}

export const countPublisher = ViewPlugin.fromClass(CountPublisher);
