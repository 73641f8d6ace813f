import { isolateHistory } from "@codemirror/commands";
import { Decoration, type EditorView, WidgetType } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import { DecorationCollector, forEachVisibleNode, liveDecorationLayer } from "./live_layer";

const orderedMark = Decoration.mark({ class: "cm-velora-ol-mark" });
const bulletMark = Decoration.mark({ class: "cm-velora-ul-mark" });
const doneTask = Decoration.mark({ class: "cm-velora-task-done" });

const taskMarker = /^\[[ xX]\]$/;

/** Writes the opposite state into the marker that ends where the box sits. */
function toggleTaskAt(view: EditorView, markerEnd: number, length: number): void {
  const from = markerEnd - length;
  const marker = from >= 0 ? view.state.sliceDoc(from, markerEnd) : "";
  // The widget may be older than the text; act only on what is there now.
  if (!taskMarker.test(marker)) return;
  view.dispatch({
    changes: { from, to: markerEnd, insert: /[xX]/.test(marker) ? "[ ]" : "[x]" },
    // Same length, so the selection stays exactly where it was.
    selection: view.state.selection,
    annotations: isolateHistory.of("full"),
  });
}

/** The task box drawn right after a task marker. */
export class TaskCheckboxWidget extends WidgetType {
  constructor(
    readonly checked: boolean,
    readonly from: number,
    readonly to: number,
  ) {
    super();
  }

  eq(other: TaskCheckboxWidget): boolean {
    return other.checked === this.checked && other.from === this.from && other.to === this.to;
  }

  // Drawn inside its line; it adds no height of its own.
  get estimatedHeight(): number {
    return -1;
  }

  toDOM(view: EditorView): HTMLElement {
    const box = document.createElement("input");
    box.type = "checkbox";
    box.className = "cm-velora-checkbox";
    box.checked = this.checked;
    box.setAttribute("aria-label", "task checkbox");
    // Neither focus nor caret moves to the box: the text keeps both.
    box.addEventListener("mousedown", (event) => event.preventDefault());
    box.addEventListener("click", (event) => {
      // The text decides the box's state; the box never ticks itself.
      event.preventDefault();
      if (view.composing) return;
      toggleTaskAt(view, view.posAtDOM(box), this.to - this.from);
    });
    return box;
  }
}

function decorateTaskMarker(out: DecorationCollector, view: EditorView, marker: SyntaxNodeRef): void {
  const checked = /[xX]/.test(view.state.sliceDoc(marker.from, marker.to));
  out.add(
    marker.to,
    marker.to,
    Decoration.widget({ widget: new TaskCheckboxWidget(checked, marker.from, marker.to), side: 1 }),
  );
  const lineEnd = view.state.doc.lineAt(marker.to).to;
  if (checked && lineEnd > marker.to) out.add(marker.to, lineEnd, doneTask);
}

function buildLists(view: EditorView) {
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    if (node.name === "ListMark") {
      const digits = /\d/.test(view.state.sliceDoc(node.from, node.to));
      out.add(node.from, node.to, digits ? orderedMark : bulletMark);
    } else if (node.name === "TaskMarker") {
      decorateTaskMarker(out, view, node);
    }
  });
  return out.finish();
}

/** Bullet and number colours, and a clickable box after each task marker. */
export function listDecorations() {
  return liveDecorationLayer(buildLists);
}
