// Marks the outline entry of the heading that holds the caret: the last
// heading starting at or before it.
import type { EditorView } from "@codemirror/view";
import { OutlineStore } from "./outline_store";

export function updateActiveHeading(view: EditorView): void {
  const { items, setActiveFrom } = OutlineStore.getState();
  const index = items.indexBefore(view.state.selection.main.head);
  setActiveFrom(index < 0 ? null : items.at(index)!.from);
}
