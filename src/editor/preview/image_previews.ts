import { Decoration, type EditorView, WidgetType } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import {
  DecorationCollector,
  forEachVisibleNode,
  liveDecorationLayer,
  selectionTouches,
} from "./live_layer";

/** The picture drawn in place of an image's source. */
export class ImagePreviewWidget extends WidgetType {
  constructor(
    readonly url: string,
    readonly alt: string,
  ) {
    super();
  }

  // Equal widgets keep the drawn element, so moving the caret elsewhere
  // does not load the picture again.
  eq(other: ImagePreviewWidget): boolean {
    return other.url === this.url && other.alt === this.alt;
  }

  // The height is the picture's own, unknown until it has loaded.
  get estimatedHeight(): number {
    return -1;
  }

  toDOM(): HTMLElement {
    const img = document.createElement("img");
    img.className = "cm-velora-image";
    img.src = this.url;
    img.alt = this.alt;
    // A press on the picture must not put the caret anywhere: left alone, the
    // browser would set its own selection there and the editor would follow.
    img.addEventListener("mousedown", (event) => event.preventDefault());
    return img;
  }
}

// "![alt](address)" from the image's first character: an address without
// blanks and no title. Anything else stays as source.
const previewable = /^!\[([^\]]*)\]\(([^)\s]+)\)/;

function decorateImage(out: DecorationCollector, view: EditorView, image: SyntaxNodeRef): void {
  const { state } = view;
  const first = state.doc.lineAt(image.from);
  const last = state.doc.lineAt(image.to);
  if (selectionTouches(state, first.from, last.to)) return;
  // An alt text broken over two lines would need a replacement across a line
  // break, which a view layer may not make; such an image stays as source.
  if (first.number !== last.number) return;
  const match = previewable.exec(state.sliceDoc(image.from, image.to));
  if (!match) return;
  out.add(image.from, image.to, Decoration.replace({ widget: new ImagePreviewWidget(match[2], match[1]) }));
}

function buildImagePreviews(view: EditorView) {
  const out = new DecorationCollector();
  // The input method owns the text while it composes; images give way to
  // their source until the composition is over.
  if (view.composing) return out.finish();
  forEachVisibleNode(view, (node) => {
    if (node.name === "Image") decorateImage(out, view, node);
  });
  return out.finish();
}

/** Pictures drawn in place of simple image sources away from the caret. */
export function imagePreviewDecorations() {
  return liveDecorationLayer(buildImagePreviews);
}
