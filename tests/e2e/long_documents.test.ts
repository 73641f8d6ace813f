// Long documents in the real window: the outline lists every heading of a
// 2 MB text, styles come soon after a jump into its middle, jumps never
// leave the editor blank, each tab keeps its scroll, and showing or hiding
// markup under the caret or styles arriving do not move the caret's line
// on the screen.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { afterEach, describe, expect, test } from "vitest";
import { type App, launchApp, makeTempDir, quitAll, repoRoot, sleep } from "./harness";
import { clickTab, clickTreeFile, pressCtrl, waitForTabCount, waitUntil } from "./documents_page";
import { inPage, NEXT_FRAME, scrollToText, waitForEditor } from "./editor_page";
import {
  caretLineSpot,
  caretTo,
  countedDocument,
  jumpAndWatchStyles,
  type JumpBy,
  lineTop,
  outlineEnd,
  revealFixture,
  showOutlineEntry,
  visibleTextLines,
} from "./long_documents_page";

const folder = makeTempDir("velora-long-");
afterEach(quitAll);

function writeDoc(name: string, text: string): string {
  const path = join(folder, name);
  mkdirSync(folder, { recursive: true });
  writeFileSync(path, text);
  return path;
}

// A long text takes a while to read and lay out on a busy machine.
const OPEN_TIMEOUT_MS = 60_000;

async function open(path: string): Promise<App> {
  const app = await launchApp({ args: [path] });
  await waitUntil(app, "return document.querySelectorAll('.tabbar .tab').length === 1;", "the document never opened", OPEN_TIMEOUT_MS);
  await waitForEditor(app);
  return app;
}


describe("no blank editor", () => {
  // The language reference text: long, and its lines (most of them inside
  // example fences) come out shorter than the editor estimates, which is
  // what kept a far jump from settling.
  test("Ctrl+End, Ctrl+Home and an outline jump, 20 times, always leave text in view", async () => {
    const app = await open(writeDoc("commonmark.md", readFileSync(join(repoRoot, "node_modules/commonmark-spec/spec.txt"), "utf8")));
    await inPage(app, "window.veloraEditor.focus();");
    const blank: number[] = [];
    for (let round = 0; round < 20; round++) {
      await pressCtrl(app, Key.END);
      await sleep(50);
      await pressCtrl(app, Key.HOME);
      await sleep(50);
      await (await showOutlineEntry(app, 5 + round * 7)).click();
      await sleep(300);
      if ((await visibleTextLines(app)) === 0) {
        blank.push(round);
        await app.screenshot(`long-blank-${round}`);
      }
    }
    await app.screenshot("long-commonmark-after-jumps");
    const unsettled = app.log().match(/Measure loop restarted|Viewport failed to stabilize/g)?.length ?? 0;
    console.log(`blank-view sequence: ${blank.length} blank of 20; the editor's layout gave up ${unsettled} times and was measured again`);
    expect(blank).toEqual([]);
  });
});

describe("the outline of a long document", () => {
  test("lists every heading of a 2 MB text, and again after an edit near its end", async () => {
    const { text, headings } = countedDocument(2_000_000);
    const app = await open(writeDoc("long.md", text));
    const count = "return window.veloraStores.outline.getState().items.length;";
    const started = Date.now();
    await app.driver.wait(async () => (await app.driver.executeScript<number>(count)) === headings, 10_000).catch(() => undefined);
    console.log(`outline of 2 MB: ${await app.driver.executeScript<number>(count)} of ${headings} headings, complete ${Date.now() - started} ms after the editor appeared`);
    expect(await app.driver.executeScript<number>(count)).toBe(headings);
    // The panel draws only the entries near its visible part; scrolled to
    // its end it shows the last heading, on rows of one line.
    const end = await outlineEnd(app);
    console.log(`outline panel at its end: ${end.drawn} of ${end.listed} entries drawn, rows ${end.rowPx} px`);
    expect(end).toMatchObject({ listed: headings, lastText: `引用の中の見出し ${headings / 2}`, lastPosition: headings, rowPx: 28, oneLine: true });
    expect(end.drawn).toBeLessThan(100);
    await app.screenshot("long-outline-end");

    await inPage(app, "const v = window.veloraEditor; const end = v.state.doc.length; v.dispatch({ changes: { from: end, insert: '\\n# 最後に足した見出し\\n' } });");
    await waitUntil(app, `return window.veloraStores.outline.getState().items.length === ${headings + 1};`, "the added heading never appeared");
    expect(await outlineEnd(app)).toMatchObject({ lastText: "最後に足した見出し", lastPosition: headings + 1 });
  });
});

describe("styles after a jump into the middle", () => {
  // The parser reads a text from its start; the lines far down are drawn
  // from a parse of the text around them until it gets there. Prints the
  // time; only a heading never styled fails.
  test.each<[string, JumpBy]>([
    ["an outline jump", "outline"],
    ["a go-to-line jump", "line"],
  ])("%s in a 2 MB text: the heading is styled soon, and stays where it is", async (name, by) => {
    const { text, headings } = countedDocument(2_000_000);
    const app = await open(writeDoc("jump.md", text));
    const count = "return window.veloraStores.outline.getState().items.length;";
    await app.driver.wait(async () => (await app.driver.executeScript<number>(count)) === headings, 30_000);
    await app.driver.manage().setTimeouts({ script: 60_000 });
    const title = `節 ${Math.round(headings / 4)}`;
    const seen = await jumpAndWatchStyles(app, title, 10_000, by);
    await app.screenshot(`long-jump-middle-styled-${by}`);
    // A time that never came arrives as null (NaN does not cross the driver).
    const ms = (value: number | null) => (value === null ? "never" : `${value.toFixed(0)} ms`);
    const px = (value: number | null) => (value === null ? "-" : `${value.toFixed(1)} px`);
    console.log(
      `styles after ${name} into the middle of 2 MB: ${ms(seen.styledMs)} (first frame after ${ms(seen.firstFrameMs)}, click handled in ${ms(seen.clickMs)}); heading line at ${px(seen.firstTop)} in the first frame, ` +
        `${px(seen.lastUnstyledTop)} last unstyled, ${px(seen.styledTop)} styled, moved at most ${px(seen.maxShiftAfterStyled)} while the parser caught up`,
    );
    expect(seen.styledMs).not.toBeNull();
    expect(seen.maxShiftAfterStyled).toBeLessThanOrEqual(2);
    if (seen.lastUnstyledTop !== null) expect(Math.abs(seen.styledTop! - seen.lastUnstyledTop)).toBeLessThanOrEqual(2);
    expect(await visibleTextLines(app)).toBeGreaterThan(0);
  });
});

describe("scroll per tab", () => {
  test("a new document starts at its top; switching back restores scroll and caret", async () => {
    const tabFolder = makeTempDir("velora-tabs-");
    const long = (name: string) => Array.from({ length: 400 }, (_, i) => `${name} の段落 ${i} です。`).join("\n\n") + "\n";
    writeFileSync(join(tabFolder, "first.md"), long("一つ目"));
    writeFileSync(join(tabFolder, "second.md"), long("二つ目"));
    const app = await open(join(tabFolder, "first.md"));
    await caretTo(app, "一つ目 の段落 250 ");
    await scrollToText(app, "一つ目 の段落 250 ");
    const first = await caretLineSpot(app);
    const firstHead = await inPage<number>(app, "return window.veloraEditor.state.selection.main.head;");

    await clickTreeFile(app, "second.md");
    await waitForTabCount(app, 2);
    const opened = await caretLineSpot(app);
    expect(opened.scrollTop).toBe(0);
    expect(opened.top).toBeGreaterThanOrEqual(0);
    await caretTo(app, "二つ目 の段落 120 ");
    await scrollToText(app, "二つ目 の段落 120 ");
    const second = await caretLineSpot(app);

    await clickTab(app, "first.md");
    const back = await caretLineSpot(app);
    expect(await inPage<number>(app, "return window.veloraEditor.state.selection.main.head;")).toBe(firstHead);
    expect(Math.abs(back.top - first.top)).toBeLessThanOrEqual(2);
    expect(Math.abs(back.scrollTop - first.scrollTop)).toBeLessThanOrEqual(2);

    await clickTab(app, "second.md");
    const again = await caretLineSpot(app);
    expect(Math.abs(again.top - second.top)).toBeLessThanOrEqual(2);
    await app.screenshot("long-tabs-second-restored");
  });
});

describe("no jumps when the caret reveals or hides markup", () => {
  // Each case: where the caret starts, where it goes, and the line that must
  // stay where it is on the screen (the caret's line, or for a table shown as
  // a picture, the line the caret comes from).
  const cases: [string, string, string, string][] = [
    ["heading marks shown", "見出しの下の行です。", "## 見出しの行", "## 見出しの行"],
    ["heading marks hidden", "## 見出しの行", "見出しの下の行です。", "見出しの下の行です。"],
    ["emphasis shown", "強調の下の行です。", "この行は **太字", "この行は **太字"],
    ["emphasis hidden", "この行は **太字", "強調の下の行です。", "強調の下の行です。"],
    ["link shown", "リンクの下の行です。", "[リンクの文字]", "[リンクの文字]"],
    ["link hidden", "[リンクの文字]", "リンクの下の行です。", "リンクの下の行です。"],
    ["big table shown from below", "表の下の行です。", "| 39 |", "表の下の行です。"],
    ["big table hidden again", "| 39 |", "表の下の行です。", "表の下の行です。"],
  ];

  test.each(cases)("%s: the line stays within 2 px", async (name, from, to, kept) => {
    const app = await open(writeDoc("reveal.md", revealFixture()));
    await caretTo(app, from);
    await scrollToText(app, kept);
    await caretTo(app, from);
    const before = await lineTop(app, kept);
    await caretTo(app, to);
    await sleep(100);
    const after = await lineTop(app, kept);
    console.log(`reveal: ${name}: line at ${before?.toFixed(1)} px before, ${after?.toFixed(1)} px after`);
    await app.screenshot(`long-reveal-${cases.findIndex((c) => c[0] === name)}`);
    expect(before).not.toBeNull();
    expect(after).not.toBeNull();
    expect(Math.abs(after! - before!)).toBeLessThanOrEqual(2);
  });

  // The caret's line is on the screen when the move is noted, and the scroll
  // is carried out only in the editor's next measure: keeping the line
  // there would undo the scroll.
  test.each([
    ["before", false],
    ["after", true],
  ])("a scroll asked for %s a caret move in the same frame is carried out", async (_order, moveFirst) => {
    const app = await open(writeDoc("reveal.md", revealFixture()));
    const outcome = await inPage<{ scrollTop: number; endShown: boolean }>(
      app,
      `const v = window.veloraEditor;
       const move = () => v.dispatch({ selection: { anchor: 0 } });
       const scroll = () => v.dispatch({ effects: v.constructor.scrollIntoView(v.state.doc.length, { y: "end" }) });
       if (args[0]) { move(); scroll(); } else { scroll(); move(); }
       ${NEXT_FRAME} ${NEXT_FRAME}
       const end = v.coordsAtPos(v.state.doc.length);
       const box = v.scrollDOM.getBoundingClientRect();
       return { scrollTop: v.scrollDOM.scrollTop, endShown: !!end && end.bottom <= box.bottom + 1 && end.top >= box.top };`,
      moveFirst,
    );
    expect(outcome).toEqual({ scrollTop: expect.any(Number), endShown: true });
    expect(outcome.scrollTop).toBeGreaterThan(0);
  });
});
