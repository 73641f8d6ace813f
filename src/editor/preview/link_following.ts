// Ctrl+click on a link follows it: a web or mail address opens in the system
// browser, a link to a Markdown file opens that file in a tab, a "#anchor"
// goes to the heading it names. A plain click only places the caret, as
// everywhere else in the text.
import { syntaxTree } from "@codemirror/language";
import type { EditorState } from "@codemirror/state";
import { EditorView, ViewPlugin } from "@codemirror/view";
import type { SyntaxNode } from "@lezer/common";
import { documentHeadings, jumpToHeading } from "../outline";
import { ShownDocumentStore } from "../shown_document";
import { headingForAnchor, type LinkTarget, linkTarget } from "./document_addresses";

/** What the window does with a link the editor cannot follow by itself. */
export interface LinkOpener {
  /** Opens the file in a tab, then goes to the anchor's heading when there is one. */
  openDocument(path: string, anchor: string | null): void;
}

let opener: LinkOpener | null = null;

/** Installs the window's opener; the returned function removes it. */
export function setLinkOpener(next: LinkOpener): () => void {
  opener = next;
  return () => {
    if (opener === next) opener = null;
  };
}

/** The address of the link at `pos`: an inline link's URL, or a bare/angle-bracket address. */
export function linkAddressAt(state: EditorState, pos: number): string | null {
  for (let node: SyntaxNode | null = syntaxTree(state).resolveInner(pos, 1); node; node = node.parent) {
    if (node.name === "URL" && node.parent?.name !== "Link" && node.parent?.name !== "Image") {
      return state.sliceDoc(node.from, node.to);
    }
    if (node.name === "Autolink") return state.sliceDoc(node.from + 1, node.to - 1);
    if (node.name === "Link") {
      const url = node.getChild("URL");
      return url ? state.sliceDoc(url.from, url.to) : null;
    }
  }
  return null;
}

/** Goes to the heading the anchor names in the shown document; false when none does. */
export function goToAnchor(view: EditorView, anchor: string): boolean {
  const headings = documentHeadings(view.state);
  const index = headingForAnchor(
    headings.map((heading) => heading.text),
    anchor,
  );
  if (index < 0) return false;
  jumpToHeading(view, headings[index].from);
  return true;
}

function follow(view: EditorView, target: LinkTarget): void {
  if (target.kind === "web") {
    // A link clicked in the user's click: the host hands web and mail
    // addresses to the system browser and loads nothing itself.
    const anchor = document.createElement("a");
    anchor.href = target.url;
    anchor.target = "_blank";
    anchor.rel = "noopener noreferrer";
    anchor.click();
  } else if (target.kind === "anchor") {
    goToAnchor(view, target.anchor);
  } else {
    opener?.openDocument(target.path, target.anchor);
  }
}

// Where the press landed: a drawn picture or other widget counts as the
// position it stands at.
function pressedPosition(view: EditorView, event: MouseEvent): number | null {
  const target = event.target as Node | null;
  if (target && target !== view.contentDOM && view.contentDOM.contains(target)) {
    const widget = (target as Element).closest?.(".cm-velora-image-inline, .cm-velora-image-block");
    if (widget) return view.posAtDOM(widget);
  }
  return view.posAtCoords({ x: event.clientX, y: event.clientY });
}

/** The link a Ctrl+press lands on, if the editor can follow it. */
function pressedLink(view: EditorView, event: MouseEvent): LinkTarget | null {
  if (event.button !== 0 || !(event.ctrlKey || event.metaKey)) return null;
  const pos = pressedPosition(view, event);
  if (pos === null) return null;
  const address = linkAddressAt(view.state, pos);
  return address === null ? null : linkTarget(address, ShownDocumentStore.getState().path);
}

/**
 * The Ctrl+click handler, listening before the editor's own press handling.
 * The press only claims the link (the editor neither moves the caret nor
 * adds a selection range for it); the click that follows opens it, since a
 * web view lets only a click open another window.
 */
export const linkFollowing = ViewPlugin.define((view) => {
  let pressed: LinkTarget | null = null;
  const onPress = (event: MouseEvent) => {
    pressed = pressedLink(view, event);
    if (!pressed) return;
    event.preventDefault();
    event.stopPropagation();
  };
  const onClick = (event: MouseEvent) => {
    const target = pressed;
    pressed = null;
    if (!target) return;
    event.preventDefault();
    event.stopPropagation();
    follow(view, target);
  };
  view.dom.addEventListener("mousedown", onPress, true);
  view.dom.addEventListener("click", onClick, true);
  return {
    destroy: () => {
      view.dom.removeEventListener("mousedown", onPress, true);
      view.dom.removeEventListener("click", onClick, true);
    },
  };
});
