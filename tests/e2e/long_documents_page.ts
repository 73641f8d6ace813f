// A long Markdown text for the long-document tests, made here so its
// headings can be counted, and page-side helpers that read where lines are
// drawn on the screen.
import type { App } from "./harness";
import { inPage, NEXT_FRAME } from "./editor_page";

// A generated document of about `bytes` bytes whose ATX headings are counted.
export function countedDocument(bytes: number): { text: string; headings: number } {
  const parts: string[] = [];
  let size = 0;
  let headings = 0;
  for (let n = 1; size < bytes; n++) {
    const block = [
      `## 節 ${n}`,
      "",
      `これは**長い文書**の本文 ${n} です。*English* と \`code\` と [リンク](https://example.com/${n}) を含みます。`,
      "",
      "```",
      "# コードの中の行は見出しではない",
      "```",
      "",
      `> # 引用の中の見出し ${n}`,
      "",
      "- 項目",
      "  - 入れ子",
      "",
    ].join("\n");
    parts.push(block + "\n");
    size += Buffer.byteLength(block) + 1;
    headings += 2;
  }
  return { text: parts.join(""), headings };
}

export interface LineSpot {
  // The caret line's top, relative to the editor's scroller, in pixels.
  top: number;
  scrollTop: number;
}

// Where the caret's line is drawn, relative to the scroller's top edge.
export function caretLineSpot(app: App): Promise<LineSpot> {
  return inPage<LineSpot>(
    app,
    `${NEXT_FRAME} ${NEXT_FRAME}
     const v = window.veloraEditor;
     const rect = v.coordsAtPos(v.state.selection.main.head);
     const scroller = v.scrollDOM.getBoundingClientRect();
     return { top: rect ? rect.top - scroller.top : NaN, scrollTop: v.scrollDOM.scrollTop };`,
  );
}

// How many drawn lines holding text cross the editor's visible area.
export function visibleTextLines(app: App): Promise<number> {
  return inPage<number>(
    app,
    `${NEXT_FRAME}
     const v = window.veloraEditor;
     const box = v.scrollDOM.getBoundingClientRect();
     return [...v.contentDOM.querySelectorAll(".cm-line")].filter((line) => {
       const r = line.getBoundingClientRect();
       return r.bottom > box.top && r.top < box.bottom && line.textContent.trim() !== "";
     }).length;`,
  );
}
