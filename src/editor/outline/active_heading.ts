// Marks the outline entry of the heading that holds the caret: the last
// heading starting at or before it.
import type { EditorView } from "@codemirror/view";
import { OutlineStore } from "./outline_store";

export function updateActiveHeading(view: EditorView): void {
  const caret = view.state.selection.main.head;
  let active: number | null = null;
  for (const item of OutlineStore.getState().items) {
    if (item.from > caret) break;
    active = item.from;
  }
  OutlineStore.getState().setActiveFrom(active);
}
