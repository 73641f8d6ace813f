// Pasting an address over selected text turns the text into a link.
import { syntaxTree } from "@codemirror/language";
import type { EditorState, TransactionSpec } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { editorMarkdownLanguage } from "./markdown_support";

const ADDRESS_START = /^(https?:\/\/|mailto:|xmpp:|www\.)/;

// Constructs a link cannot wrap or sit inside: code, rules, HTML, links,
// comments, processing instructions, escapes, entities, images, any markup
// mark and addresses.
const NOT_LINKABLE = /code|horizontalrule|html|link|comment|processing|escape|entity|image|mark|url/i;

// The edit that turns the selection into a link to `pasted`, or null when
// the paste should stay ordinary.
export function linkPasteEdit(state: EditorState, pasted: string): TransactionSpec | null {
  const { from, to, empty } = state.selection.main;
  if (empty || !ADDRESS_START.test(pasted)) return null;
  if (!editorMarkdownLanguage.isActiveAt(state, from, 1)) return null;
  if (!selectionHoldsPlainText(state, from, to)) return null;
  const target = pasted.startsWith("www.") ? `https://${pasted}` : pasted;
  return {
    changes: [
      { from, insert: "[" },
      { from: to, insert: `](${target})` },
    ],
    userEvent: "input.paste",
    scrollIntoView: true,
  };
}

// No node may start or end strictly inside the selection (the link would cut
// it in two), and no unlinkable node may overlap or touch it.
function selectionHoldsPlainText(state: EditorState, from: number, to: number): boolean {
  let plain = true;
  syntaxTree(state).iterate({
    from,
    to,
    enter: (node) => {
      const cutsInside = (node.from > from && node.from < to) || (node.to > from && node.to < to);
      if (cutsInside || NOT_LINKABLE.test(node.name)) plain = false;
      return plain;
    },
  });
  return plain;
}

export const linkPaste = EditorView.domEventHandlers({
  paste(event, view) {
    if (view.composing) return false;
    const edit = linkPasteEdit(view.state, event.clipboardData?.getData("text/plain") ?? "");
    if (!edit) return false;
    view.dispatch(edit);
    event.preventDefault();
    return true;
  },
});
