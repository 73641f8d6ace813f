// Real documents in the real window: tables lay out like tables, badge rows
// stay on one line, pictures load from the document's folder (or show their
// alt text), and Ctrl+click follows a link.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, type WebElement } from "selenium-webdriver";
import { afterEach, describe, expect, test } from "vitest";
import { type App, launchApp, makeTempDir, quitAll } from "./harness";
import { tabs, waitForTabCount, waitUntil } from "./documents_page";
import { inPage, NEXT_FRAME, scrollToText, waitForEditor } from "./editor_page";

afterEach(quitAll);

// A 40 × 20 red PNG.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJElEQVR4nGM4YWMzIIhh1OJRi0ctHrV41OJRi0ctHrV45FgMAGQL6C7l1KfNAAAAAElFTkSuQmCC",
  "base64",
);
const BADGE = '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#4c1"/></svg>';

const badges = [1, 2, 3, 4, 5].map((n) => `[![badge ${n}](img/badge.svg)](https://example.com/${n})`).join(" ");
// Badges whose addresses are short enough for the five to fit one row.
const shortBadges = [1, 2, 3, 4, 5].map((n) => `[![b${n}](img/badge.svg)](#${n})`).join(" ");

// Columns whose words alone are wider than the text column.
const wideWords = Array.from({ length: 10 }, (_, i) => `column${i}withalongname`);

const DOCUMENT = [
  "# 表示の確認",
  "",
  "| Option | Type | Description |",
  "|---|---|---|",
  "| `maxConcurrentConnections` | number | The largest number of connections the pool keeps open at once; extraordinarily long words never break |",
  "| 日本語 | 文字列 | 日本語の説明は文字と文字の間で折り返されます。長い説明が続いても表は読みやすいままです。 |",
  "",
  "| a \\| b | c |",
  "|---|---|",
  "| 1 | 2 |",
  "",
  `| ${wideWords.join(" | ")} |`,
  `|${"---|".repeat(wideWords.length)}`,
  `| ${wideWords.map((_, i) => i).join(" | ")} |`,
  "",
  badges,
  "",
  shortBadges,
  "",
  "![relative](img/pic.png)",
  "",
  "![見つからない画像](img/missing.png)",
  "",
  "[the other document](other.md) and [a heading](#表示の確認)",
  "",
  "end",
].join("\n");

function writeFixture(): string {
  const folder = makeTempDir("velora-render-");
  mkdirSync(join(folder, "img"), { recursive: true });
  writeFileSync(join(folder, "img/pic.png"), PNG);
  writeFileSync(join(folder, "img/badge.svg"), BADGE);
  writeFileSync(join(folder, "other.md"), "# Other\n\nanother document\n");
  const path = join(folder, "render.md");
  writeFileSync(path, DOCUMENT);
  return path;
}

async function openFixture(): Promise<App> {
  const app = await launchApp({ args: [writeFixture()] });
  await waitForTabCount(app, 1);
  await waitForEditor(app);
  // The caret stays at the end, away from everything drawn.
  await inPage(app, `const v = window.veloraEditor; v.dispatch({ selection: { anchor: v.state.doc.length } }); ${NEXT_FRAME}`);
  return app;
}

describe("tables", () => {
  test("columns keep every word whole, a wide table scrolls inside its frame, an escaped pipe stays in its cell", async () => {
    const app = await openFixture();
    await scrollToText(app, "| Option");
    const layout = await inPage<{
      brokenWords: string[];
      wrapFits: boolean;
      wideScrolls: boolean;
      japaneseLines: number;
      secondHeader: string[];
    }>(
      app,
      `const [first, second, wide] = document.querySelectorAll(".cm-velora-table-widget-wrap");
       const brokenWords = [];
       for (const cell of first.querySelectorAll("th, td")) {
         const text = cell.firstChild;
         if (!text) continue;
         for (const match of text.textContent.matchAll(/[A-Za-z\`]+/g)) {
           const range = document.createRange();
           range.setStart(text, match.index);
           range.setEnd(text, match.index + match[0].length);
           // A word drawn over two lines has boxes at two heights.
           const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
           if (tops.size !== 1) brokenWords.push(match[0]);
         }
       }
       const content = document.querySelector(".cm-content").getBoundingClientRect();
       const japanese = [...first.querySelectorAll("td")].find((td) => td.textContent.startsWith("日本語の説明"));
       const lineHeight = parseFloat(getComputedStyle(japanese).lineHeight);
       return {
         brokenWords,
         wrapFits: [first, wide].every((wrap) => {
           const frame = wrap.getBoundingClientRect();
           return frame.left >= content.left - 1 && frame.right <= content.right + 1;
         }),
         // The wide table keeps its words whole and scrolls sideways instead.
         wideScrolls: wide.scrollWidth > wide.clientWidth + 100 && getComputedStyle(wide).overflowX === "auto",
         japaneseLines: Math.round((japanese.clientHeight - 8) / lineHeight),
         secondHeader: [...second.querySelectorAll("th")].map((th) => th.textContent),
       };`,
    );
    await app.screenshot("render-tables");
    expect(layout.brokenWords).toEqual([]);
    expect(layout.wrapFits).toBe(true);
    expect(layout.wideScrolls).toBe(true);
    // Japanese wraps between characters: the long description takes more than one line.
    expect(layout.japaneseLines).toBeGreaterThan(1);
    expect(layout.secondHeader).toEqual(["a | b", "c"]);
  });
});

describe("pictures", () => {
  test("five badges in links share one line; a relative picture loads; a missing one shows its alt text", async () => {
    const app = await openFixture();
    await scrollToText(app, "![relative]");
    await waitUntil(
      app,
      `return [...document.querySelectorAll("img.cm-velora-image")].filter((i) => i.complete && i.naturalWidth > 0).length === 11;`,
      "the badges and the relative picture never loaded",
    );
    const seen = await inPage<{ shortTops: number[]; badgeHeights: number[]; longRows: number; rowHeight: number; relative: number; missing: string[] }>(
      app,
      `const inline = [...document.querySelectorAll(".cm-velora-image-inline img")];
       const lineOf = (img) => img.closest(".cm-line");
       const longLine = lineOf(inline[0]);
       const rowHeight = parseFloat(getComputedStyle(longLine).lineHeight);
       return {
         shortTops: inline.filter((img) => lineOf(img) !== longLine).map((img) => Math.round(img.getBoundingClientRect().top)),
         badgeHeights: inline.map((img) => img.getBoundingClientRect().height),
         longRows: longLine.getBoundingClientRect().height / rowHeight,
         rowHeight,
         relative: document.querySelector(".cm-velora-image-block img").naturalWidth,
         missing: [...document.querySelectorAll(".cm-velora-image-missing")].map((box) => box.textContent),
       };`,
    );
    await app.screenshot("render-pictures");
    expect(seen.shortTops).toHaveLength(5);
    expect(new Set(seen.shortTops).size).toBe(1);
    // Every badge at text height; the row with long (visible) addresses
    // wraps like text, into whole rows of text height.
    expect(Math.max(...seen.badgeHeights)).toBeLessThanOrEqual(seen.rowHeight);
    expect(Math.abs(seen.longRows - Math.round(seen.longRows))).toBeLessThan(0.1);
    expect(Math.round(seen.longRows)).toBeLessThanOrEqual(4);
    expect(seen.relative).toBe(40);
    expect(seen.missing).toEqual(["見つからない画像"]);
  });
});

describe("links", () => {
  async function ctrlClick(app: App, element: WebElement): Promise<void> {
    await app.driver.actions().keyDown(Key.CONTROL).move({ origin: element }).click().keyUp(Key.CONTROL).perform();
  }

  test("Ctrl+click opens a linked Markdown file in a tab; a plain click only places the caret", async () => {
    const app = await openFixture();
    await scrollToText(app, "[the other document]");
    const link = await app.driver.findElement(By.xpath(`//span[contains(@class,"cm-velora-link") and .="the other document"]`));
    await link.click();
    await app.driver.sleep(300);
    expect(await tabs(app)).toHaveLength(1);
    const caret = await inPage<number>(app, "return window.veloraEditor.state.selection.main.head;");
    expect(caret).toBeGreaterThan(0);

    // Away from the link again, so its marks are drawn as before.
    await inPage(app, `const v = window.veloraEditor; v.dispatch({ selection: { anchor: v.state.doc.length } }); ${NEXT_FRAME}`);
    const again = await app.driver.findElement(By.xpath(`//span[contains(@class,"cm-velora-link") and .="the other document"]`));
    await ctrlClick(app, again);
    await waitForTabCount(app, 2);
    expect((await tabs(app)).find((tab) => tab.active)?.name).toBe("other.md");
  });

  test("Ctrl+click on a badge hands its web address to the system browser", async () => {
    const app = await openFixture();
    await scrollToText(app, "[![badge 3]");
    const badge = await app.driver.findElements(By.css(".cm-velora-image-inline"));
    await ctrlClick(app, badge[2]);
    // Under automation the host only reports what it would have opened.
    await app.waitForLog("external link not opened under automation: https://example.com/3");
    expect(await tabs(app)).toHaveLength(1);
  });
});
