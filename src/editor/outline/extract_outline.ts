// Lists the ATX headings of a document from its syntax tree, as far as the
// parser has got: the parser's own answer, which the outline's heading scan
// (heading_index.ts) is checked against.
import { syntaxTree } from "@codemirror/language";
import type { EditorState } from "@codemirror/state";
import type { SyntaxNode } from "@lezer/common";
import { skipBlanks } from "../preview/skip_blanks";
import { UNTITLED_HEADING } from "./heading_scan";
import type { OutlineItem } from "./outline_store";


const HEADING = /^ATXHeading([1-6])$/;

// Headings are blocks, so they only occur at the top level or inside these
// containers; not descending into paragraphs, code or tables keeps the walk
// cheap on long documents.
const BLOCK_CONTAINERS = new Set(["Document", "Blockquote", "BulletList", "OrderedList", "ListItem"]);

export function extractOutline(state: EditorState): OutlineItem[] {
  const items: OutlineItem[] = [];
  syntaxTree(state).iterate({
    enter: (ref) => {
      const level = HEADING.exec(ref.name);
      if (level) {
        items.push(headingItem(state, ref.node, Number(level[1])));
        return false;
      }
      return BLOCK_CONTAINERS.has(ref.name);
    },
  });
  return items;
}

function headingItem(state: EditorState, node: SyntaxNode, level: number): OutlineItem {
  const line = state.doc.lineAt(node.from);
  // Only the opening run and the blanks after it are skipped; a closing run
  // and any inline markup stay as written.
  const openingRun = node.getChild("HeaderMark");
  const start = openingRun ? line.from + skipBlanks(line.text, openingRun.to - line.from, line.length) : node.from;
  const text = state.doc.sliceString(start, line.to).trim();
  return { level, text: text || UNTITLED_HEADING, from: node.from, line: line.number };
}
