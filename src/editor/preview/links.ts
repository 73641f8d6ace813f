import { Decoration, type EditorView } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import {
  DecorationCollector,
  forEachVisibleNode,
  liveDecorationLayer,
  markActive,
  markDim,
  selectionTouches,
} from "./live_layer";

const linkText = Decoration.mark({ class: "cm-velora-link" });
const linkUrl = Decoration.mark({ class: "cm-velora-url" });
// The parentheses around an address, sized with it (inside a heading too).
const addressMark = Decoration.mark({ class: "cm-velora-url-mark" });

function decorateLink(out: DecorationCollector, view: EditorView, link: SyntaxNodeRef): void {
  const onLink = selectionTouches(view.state, link.from, link.to);
  const marks: { from: number; to: number }[] = [];
  for (let child = link.node.firstChild; child; child = child.nextSibling) {
    if (child.name === "LinkMark") {
      out.add(child.from, child.to, onLink ? markActive : markDim);
      marks.push(child);
    } else if (child.name === "URL") {
      out.add(child.from, child.to, linkUrl);
    }
  }
  // The bracketed text sits between the first two marks, in inline and
  // reference links alike.
  if (marks.length >= 2 && marks[1].from > marks[0].to) out.add(marks[0].to, marks[1].from, linkText);
  for (const mark of marks.slice(2)) out.add(mark.from, mark.to, addressMark);
}

function buildLinks(view: EditorView) {
  const out = new DecorationCollector();
  forEachVisibleNode(view, (node) => {
    if (node.name === "Link") decorateLink(out, view, node);
  });
  return out.finish();
}

/** Link text styled as a link, its brackets dimmed or active, its address muted. */
export function linkDecorations() {
  return liveDecorationLayer(buildLinks);
}
