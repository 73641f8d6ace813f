// A long Markdown text for the long-document tests, made here so its
// headings can be counted, and page-side helpers that read where lines are
// drawn on the screen.
import type { WebElement } from "selenium-webdriver";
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

// Page-side: scrolls the outline panel until its entry at `index` (from 0,
// taken modulo the list's length) is drawn, and answers that entry's
// button. The panel draws only the entries near its visible part.
const SHOW_OUTLINE_ENTRY = `async function showOutlineEntry(index) {
  const scroller = document.querySelector(".sidebar-outline .sidebar-scroll");
  const rowPx = scroller.querySelector(".outline-list > li").offsetHeight;
  const at = index % window.veloraStores.outline.getState().items.length;
  scroller.scrollTop = at * rowPx - (scroller.clientHeight - rowPx) / 2;
  const drawn = () => scroller.querySelector('.outline-list > li[aria-posinset="' + (at + 1) + '"] .outline-item');
  for (let i = 0; i < 10 && !drawn(); i++) await new Promise((r) => requestAnimationFrame(r));
  if (!drawn()) throw new Error("outline entry " + at + " was not drawn");
  return drawn();
}`;

// The outline entry at `index` (modulo the list's length), scrolled into the panel first.
export function showOutlineEntry(app: App, index: number): Promise<WebElement> {
  return inPage<WebElement>(app, `${SHOW_OUTLINE_ENTRY} return await showOutlineEntry(args[0]);`, index);
}

export interface OutlineEnd {
  // The list's length in the store, and what the panel shows at its end.
  listed: number;
  lastText: string | null;
  lastPosition: number;
  // Entries in the page, and one entry's drawn height and whether its text
  // fits one line.
  drawn: number;
  rowPx: number;
  oneLine: boolean;
}

// Scrolls the outline panel to its end and reports what it shows there.
export function outlineEnd(app: App): Promise<OutlineEnd> {
  return inPage<OutlineEnd>(
    app,
    `const scroller = document.querySelector(".sidebar-outline .sidebar-scroll");
     scroller.scrollTop = scroller.scrollHeight;
     ${NEXT_FRAME} ${NEXT_FRAME}
     const rows = [...scroller.querySelectorAll(".outline-list > li")];
     const last = rows[rows.length - 1];
     const text = last.querySelector(".outline-text");
     return {
       listed: window.veloraStores.outline.getState().items.length,
       lastText: text.textContent,
       lastPosition: Number(last.getAttribute("aria-posinset")),
       drawn: rows.length,
       rowPx: last.getBoundingClientRect().height,
       oneLine: text.getBoundingClientRect().height <= last.getBoundingClientRect().height,
     };`,
  );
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

// A text whose constructs change height when the caret reveals their
// source: a heading, a long wrapped line with emphasis, a line with a long
// link address and a big table, each followed by a plain line.
export function revealFixture(): string {
  const filler = Array.from({ length: 12 }, (_, i) => `前置きの段落 ${i} です。画面の中ほどに確かめる行が来るように置いています。`).join("\n\n");
  const rows = Array.from({ length: 40 }, (_, i) => `| ${i} | 名前 ${i} | とても長い説明の文章が入るセルで、表が縦に伸びるほどの量があります ${i} | 値 ${i * 3} |`);
  return [
    "# 表示が動かないことの確認",
    "",
    filler,
    "",
    "## 見出しの行",
    "",
    "見出しの下の行です。",
    "",
    "この行は" + " **太字** と *斜体* と `コード`".repeat(12) + " を含む長い行です。",
    "",
    "強調の下の行です。",
    "",
    "[リンクの文字](https://example.com/a/very/long/address/that/takes/a/lot/of/room/when/it/is/shown/in/the/source/form/and/wraps) の行です。",
    "",
    "リンクの下の行です。",
    "",
    "| 番号 | 名前 | 説明 | 値 |",
    "| --- | --- | --- | --- |",
    ...rows,
    "",
    "表の下の行です。",
    "",
    filler,
    "",
  ].join("\n");
}

// The top of the drawn line holding the first occurrence of `text`, from
// the scroller's top edge (null when that line is not drawn as a line).
export function lineTop(app: App, text: string): Promise<number | null> {
  return inPage<number | null>(
    app,
    `${NEXT_FRAME} ${NEXT_FRAME}
     const v = window.veloraEditor;
     const from = v.state.doc.lineAt(v.state.doc.toString().indexOf(args[0])).from;
     const { node } = v.domAtPos(from);
     const line = (node.nodeType === 1 ? node : node.parentElement).closest(".cm-line");
     if (!line || v.posAtDOM(line, 0) !== from) return null;
     return line.getBoundingClientRect().top - v.scrollDOM.getBoundingClientRect().top;`,
    text,
  );
}

// Puts the caret at the start of the line holding `text`, as a click would
// (no scrolling asked for).
export function caretTo(app: App, text: string): Promise<void> {
  return inPage(
    app,
    `const v = window.veloraEditor;
     const pos = v.state.doc.lineAt(v.state.doc.toString().indexOf(args[0])).from;
     v.focus();
     v.dispatch({ selection: { anchor: pos }, userEvent: "select.pointer" });
     ${NEXT_FRAME} ${NEXT_FRAME}`,
    text,
  );
}

export interface JumpStyles {
  // From the click to the end of its handling (the editor's jump and the
  // outline's redraw), and to the first frame drawn after it.
  clickMs: number;
  firstFrameMs: number | null;
  // From the click on the outline entry to the first frame with the
  // heading's line drawn as a heading (null: not within the watch).
  styledMs: number | null;
  // The heading line's top, from the scroller's top edge: in the first
  // frame after the click, the last frame before it was styled (null when
  // it never showed unstyled) and the first styled frame.
  firstTop: number | null;
  lastUnstyledTop: number | null;
  styledTop: number | null;
  // The farthest the line moved from its first styled place while the
  // parser caught up (the rest of the watch).
  maxShiftAfterStyled: number;
}

// Clicks the outline entry `title` (an `##` heading), scrolled into the
// panel first, and watches every frame
// for `watchMs`: when the heading's line is first drawn as a heading, and
// whether it moves after that.
// How the jump is asked for: a click on the heading's outline entry, or its
// line number given to the go-to-line dialog (Ctrl+G).
export type JumpBy = "outline" | "line";

export function jumpAndWatchStyles(app: App, title: string, watchMs: number, by: JumpBy = "outline"): Promise<JumpStyles> {
  return inPage<JumpStyles>(
    app,
    `${SHOW_OUTLINE_ENTRY}
     const [title, watchMs, by] = args;
     const v = window.veloraEditor;
     const items = window.veloraStores.outline.getState().items;
     let index = 0;
     while (index < items.length && items.at(index).text !== title) index++;
     if (index === items.length) throw new Error("no outline entry " + title);
     let ask;
     if (by === "outline") {
       const entry = await showOutlineEntry(index);
       ask = () => entry.click();
     } else {
       v.focus();
       v.contentDOM.dispatchEvent(new KeyboardEvent("keydown", { key: "g", code: "KeyG", keyCode: 71, ctrlKey: true, bubbles: true, cancelable: true }));
       const form = v.dom.querySelector(".velora-goto-line form");
       if (!form) throw new Error("the go-to-line dialog did not open");
       form.querySelector("input").value = String(v.state.doc.lineAt(items.at(index).from).number);
       ask = () => form.requestSubmit();
     }
     const nextFrame = () => new Promise((r) => requestAnimationFrame(r));
     const headingLine = () => {
       const { node } = v.domAtPos(v.state.selection.main.head);
       const line = (node.nodeType === 1 ? node : node.parentElement)?.closest(".cm-line");
       return line && v.contentDOM.contains(line) && line.textContent.includes(title) ? line : null;
     };
     const topOf = (line) => line.getBoundingClientRect().top - v.scrollDOM.getBoundingClientRect().top;
     const out = { clickMs: NaN, firstFrameMs: NaN, styledMs: NaN, firstTop: null, lastUnstyledTop: null, styledTop: null, maxShiftAfterStyled: 0 };
     const start = performance.now();
     ask();
     out.clickMs = performance.now() - start;
     while (performance.now() - start < watchMs) {
       await nextFrame();
       if (Number.isNaN(out.firstFrameMs)) out.firstFrameMs = performance.now() - start;
       const line = headingLine();
       if (!line) continue;
       const top = topOf(line);
       if (out.firstTop === null) out.firstTop = top;
       if (out.styledTop === null) {
         if (line.classList.contains("cm-velora-h2")) {
           out.styledMs = performance.now() - start;
           out.styledTop = top;
         } else out.lastUnstyledTop = top;
       } else out.maxShiftAfterStyled = Math.max(out.maxShiftAfterStyled, Math.abs(top - out.styledTop));
     }
     return out;`,
    title,
    watchMs,
    by,
  );
}
