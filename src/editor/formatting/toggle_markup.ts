// The formatting keys: strong (Ctrl+B), strike-through (Ctrl+Shift+X),
// inline code (Ctrl+`) and link (Ctrl+K), on the selection or, without one,
// on the word at the caret. Each is one undoable change and toggles: markup
// already around the text (or inside the selection's ends) is taken away.
import { isolateHistory } from "@codemirror/commands";
import { EditorSelection, type EditorState, type TransactionSpec } from "@codemirror/state";
import type { Command, EditorView } from "@codemirror/view";

interface Span {
  from: number;
  to: number;
}

/** The selection, or the word at the caret, or the empty caret itself. */
export function formattingTarget(state: EditorState): Span {
  const { from, to, empty, head } = state.selection.main;
  if (!empty) return { from, to };
  const word = state.wordAt(head);
  return word ? { from: word.from, to: word.to } : { from: head, to: head };
}

function oneStep(change: TransactionSpec): TransactionSpec {
  return { ...change, annotations: isolateHistory.of("full"), userEvent: "input.format", scrollIntoView: true };
}

/** Puts `mark` around the target, or takes it away when it is already there. */
export function toggleWrapChange(state: EditorState, mark: string): TransactionSpec {
  const { from, to } = formattingTarget(state);
  const n = mark.length;
  const text = state.sliceDoc(from, to);
  const outside = state.sliceDoc(from - n, from) === mark && state.sliceDoc(to, to + n) === mark;
  if (outside && from >= n) {
    return oneStep({
      changes: [
        { from: from - n, to: from },
        { from: to, to: to + n },
      ],
      selection: EditorSelection.range(from - n, to - n),
    });
  }
  if (text.length >= 2 * n && text.startsWith(mark) && text.endsWith(mark)) {
    return oneStep({
      changes: [
        { from, to: from + n },
        { from: to - n, to },
      ],
      selection: EditorSelection.range(from, to - 2 * n),
    });
  }
  return oneStep({
    changes: [
      { from, insert: mark },
      { from: to, insert: mark },
    ],
    selection: EditorSelection.range(from + n, to + n),
  });
}

// A Markdown link on one line: [text](address).
const LINK = /\[([^\]\n]*)\]\(([^)\n]*)\)/g;

/** The link on the target's line that holds the whole target, if any. */
function linkAround(state: EditorState, target: Span): { from: number; to: number; text: string } | null {
  const line = state.doc.lineAt(target.from);
  if (target.to > line.to) return null;
  for (const match of line.text.matchAll(LINK)) {
    const from = line.from + (match.index ?? 0);
    const to = from + match[0].length;
    if (from <= target.from && target.to <= to) return { from, to, text: match[1] };
  }
  return null;
}

/**
 * `[text]()` with the caret where the address goes; inside a link, the link
 * becomes its text again (the text stays selected).
 */
export function toggleLinkChange(state: EditorState): TransactionSpec {
  const target = formattingTarget(state);
  const link = linkAround(state, target);
  if (link) {
    return oneStep({
      changes: { from: link.from, to: link.to, insert: link.text },
      selection: EditorSelection.range(link.from, link.from + link.text.length),
    });
  }
  const text = state.sliceDoc(target.from, target.to);
  const inserted = `[${text}]()`;
  return oneStep({
    changes: { from: target.from, to: target.to, insert: inserted },
    selection: EditorSelection.cursor(target.from + inserted.length - 1),
  });
}

function command(change: (state: EditorState) => TransactionSpec): Command {
  return (view: EditorView) => {
    if (view.state.readOnly) return false;
    view.dispatch(change(view.state));
    return true;
  };
}

export const toggleStrong = command((state) => toggleWrapChange(state, "**"));
export const toggleStrikethrough = command((state) => toggleWrapChange(state, "~~"));
export const toggleInlineCode = command((state) => toggleWrapChange(state, "`"));
export const toggleLink = command(toggleLinkChange);
