import { StateEffect } from "@codemirror/state";
import { Decoration, type EditorView, ViewPlugin, type ViewUpdate, WidgetType } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import { SettingsStore } from "../settings_store";
import { ShownDocumentStore } from "../shown_document";
import { imageSource } from "./document_addresses";
import {
  DecorationCollector,
  forEachVisibleNode,
  liveDecorationLayer,
  selectionTouches,
} from "./live_layer";

// Heights of pictures drawn before, by source: a picture drawn again (the
// caret left its line, the document was opened again) is estimated at the
// height it had, so the layout does not move when it arrives.
const measuredHeights = new Map<string, number>();
const MEASURED_HEIGHTS_KEPT = 500;

// Reads the drawn box's height in the editor's next measure; a picture that
// failed is remembered at the height of its alt box.
function rememberHeight(view: EditorView, box: HTMLElement, src: string): void {
  view.requestMeasure({
    read: () => (box.isConnected ? box.getBoundingClientRect().height : 0),
    write: (height) => {
      if (height <= 0) return;
      measuredHeights.delete(src);
      measuredHeights.set(src, height);
      if (measuredHeights.size > MEASURED_HEIGHTS_KEPT) measuredHeights.delete(measuredHeights.keys().next().value as string);
    },
  });
}

// Before a standalone picture has ever loaded: about a third of its 300px cap.
const UNKNOWN_PICTURE_HEIGHT = 120;

// What names a picture without an alt text: the last step of its address
// ("logo.png" of ".../img/logo.png?raw=1"), or the whole address.
function pictureName(address: string): string {
  const path = address.split(/[?#]/)[0];
  const steps = path.split("/").filter((step) => step !== "");
  return steps.length > 1 ? steps[steps.length - 1] : address;
}

function missingPicture(text: string, address: string): HTMLElement {
  const box = document.createElement("span");
  box.className = "cm-velora-image-missing";
  box.textContent = text;
  box.title = address;
  return box;
}

/**
 * The picture drawn in place of an image's source: on a line of its own a
 * centred preview, beside anything else (a link around it, other pictures,
 * text) a picture at text height. A picture that cannot be shown leaves its
 * alt text (or its address) in a muted box.
 */
export class ImagePreviewWidget extends WidgetType {
  // Fixed when the widget is made, so the editor's measuring never sees the
  // estimate change under it.
  private readonly estimate: number;

  constructor(
    readonly url: string,
    readonly alt: string,
    /** Where the picture loads from, or null when it is not to be loaded. */
    readonly src: string | null = url,
    readonly inline = false,
  ) {
    super();
    this.estimate = inline ? -1 : (src !== null && measuredHeights.get(src)) || UNKNOWN_PICTURE_HEIGHT;
  }

  // Equal widgets keep the drawn element, so moving the caret elsewhere
  // does not load the picture again.
  eq(other: ImagePreviewWidget): boolean {
    return other.url === this.url && other.alt === this.alt && other.src === this.src && other.inline === this.inline;
  }

  get estimatedHeight(): number {
    return this.estimate;
  }

  toDOM(view: EditorView): HTMLElement {
    const box = document.createElement("span");
    box.className = this.inline ? "cm-velora-image-inline" : "cm-velora-image-block";
    // A press on the picture must not put the caret anywhere: left alone, the
    // browser would set its own selection there and the editor would follow.
    box.addEventListener("mousedown", (event) => event.preventDefault());
    const fallback = this.alt || pictureName(this.url);
    const src = this.src;
    if (src === null) {
      box.appendChild(missingPicture(fallback, this.url));
      return box;
    }
    const img = document.createElement("img");
    img.className = "cm-velora-image";
    img.setAttribute("referrerpolicy", "no-referrer");
    img.alt = this.alt;
    const settled = () => {
      if (this.inline) view.requestMeasure();
      else rememberHeight(view, box, src);
    };
    img.addEventListener("load", settled);
    img.addEventListener("error", () => {
      img.replaceWith(missingPicture(fallback, this.url));
      settled();
    });
    img.src = src;
    box.appendChild(img);
    return box;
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
  const source = state.sliceDoc(image.from, image.to);
  const match = previewable.exec(source);
  if (!match) return;
  // Only a picture that is all its line holds gets the standalone preview.
  const inline = first.text.trim() !== source;
  const src = imageSource(match[2], ShownDocumentStore.getState().path, SettingsStore.getState().loadRemoteImages);
  out.add(image.from, image.to, Decoration.replace({ widget: new ImagePreviewWidget(match[2], match[1], src, inline) }));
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

/** Says that pictures resolve differently now: another document file, or the remote setting changed. */
const imageSourcesChanged = StateEffect.define<null>();

function sourcesChanged(update: ViewUpdate): boolean {
  return update.transactions.some((tr) => tr.effects.some((effect) => effect.is(imageSourcesChanged)));
}

// Tells the layer when the document's file or the remote setting changes.
// The news comes from outside the editor, possibly in the middle of its own
// update, so it is passed on a moment later.
const sourceWatch = ViewPlugin.define((view) => {
  let live = true;
  const announce = () =>
    queueMicrotask(() => {
      if (live) view.dispatch({ effects: imageSourcesChanged.of(null) });
    });
  const unsubscribers = [
    ShownDocumentStore.subscribe((s) => s.path, announce),
    SettingsStore.subscribe((s) => s.loadRemoteImages, announce),
  ];
  return {
    destroy() {
      live = false;
      unsubscribers.forEach((unsubscribe) => unsubscribe());
    },
  };
});

/** Pictures drawn in place of simple image sources away from the caret. */
export function imagePreviewDecorations() {
  return [liveDecorationLayer(buildImagePreviews, sourcesChanged), sourceWatch];
}
