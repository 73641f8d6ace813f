// Search across the workspace in the real program: Ctrl+Shift+F opens the
// search tab, the host's results appear grouped by file, a click opens the
// file with the match selected, and a cancel stops the stream. The folder is
// opened through the start-up file argument (its folder becomes the
// workspace) to need no native dialog.
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { type App, launchApp, makeTempDir, quitAll } from "./harness";
import { pressCtrl } from "./documents_page";
import { byCss, editorSnapshot, inPage, waitForEditor } from "./editor_page";

let root: string;

beforeAll(() => {
  root = makeTempDir("velora-e2e-search-");
});
afterAll(() => rmSync(root, { recursive: true, force: true }));
afterEach(quitAll);

// A big tree takes a while to list before the start-up file opens.
async function start(file: string): Promise<App> {
  const app = await launchApp({ args: [file] });
  await waitForEditor(app);
  await app.driver.wait(
    () => app.driver.executeScript<boolean>("return document.querySelectorAll('.tab').length === 1;"),
    60_000,
    "the start-up file never opened",
  );
  return app;
}

const texts = (app: App, css: string) =>
  app.driver.executeScript<string[]>(
    "return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent);",
    css,
  );

describe("workspace search", () => {
  test("Ctrl+Shift+F, a query, results by file; a click opens the file with the match selected", async () => {
    const ws = join(root, "ノート");
    mkdirSync(join(ws, "sub"), { recursive: true });
    writeFileSync(join(ws, "start.md"), "# 始まり\n\n目次だけ。\n");
    writeFileSync(join(ws, "notes.md"), "# メモ\n\n最初の行\nここに Needle があります\n");
    writeFileSync(join(ws, "sub", "other.md"), "一行目\n二行目の NEEDLE と needle\n");
    writeFileSync(join(ws, "skip.txt"), "needle in a file the tree does not list\n");
    const app = await start(join(ws, "start.md"));

    await pressCtrl(app, "f", true);
    await app.driver.wait(
      () => app.driver.executeScript<boolean>("return document.activeElement?.classList.contains('search-query');"),
      5_000,
      "the query field never got the focus",
    );
    expect(await texts(app, ".sidebar-tab.active")).toEqual(["検索"]);
    await app.driver.switchTo().activeElement().sendKeys("needle", Key.ENTER);
    await app.driver.wait(
      () => app.driver.executeScript<boolean>("return !!document.querySelector('.search-status') && !document.querySelector('.search-cancel');"),
      10_000,
      "the search never ended",
    );

    expect(await texts(app, ".search-result-file-name")).toEqual(["sub/other.md", "notes.md"]);
    expect(await texts(app, ".search-result-line-number")).toEqual(["2", "2", "4"]);
    expect(await texts(app, ".search-result-mark")).toEqual(["NEEDLE", "needle", "Needle"]);
    expect(await texts(app, ".search-status-text")).toEqual(["3 件（2 ファイル）"]);
    await app.screenshot("workspace-search-light");
    await app.driver.findElement(byCss("button[aria-label='テーマ切替']")).click();
    await app.screenshot("workspace-search-dark");

    // The second match of other.md: "needle" after "NEEDLE と ".
    const lines = await app.driver.findElements(byCss(".search-result-line"));
    await lines[1].click();
    await app.driver.wait(
      () => app.driver.executeScript<boolean>("return document.querySelectorAll('.tab').length === 2;"),
      10_000,
      "the file never opened",
    );
    const editor = await editorSnapshot(app);
    expect(editor.doc).toBe("一行目\n二行目の NEEDLE と needle\n");
    const selected = editor.doc.slice(Math.min(editor.anchor, editor.head), Math.max(editor.anchor, editor.head));
    expect(selected).toBe("needle");
    expect(editor.anchor).toBe(editor.doc.lastIndexOf("needle"));
    expect(editor.focused).toBe(true);
  });

  test("a cancel stops the stream: nothing arrives after its answer", async () => {
    const ws = join(root, "big");
    // One match per file, in many folders of a few hundred. Each file also
    // holds a line on which the query's second branch backtracks for a few
    // milliseconds, so the search still runs when its first batch is in, on
    // however fast a machine.
    const filler = "ただの行です。 plain text line\n".repeat(150) + "x".repeat(18) + "\n";
    for (let folder = 0; folder < 40; folder += 1) {
      const dir = join(ws, `f${folder}`);
      mkdirSync(dir, { recursive: true });
      for (let file = 0; file < 200; file += 1) writeFileSync(join(dir, `n${file}.md`), `${filler}needle ${folder}-${file}\n`);
    }
    writeFileSync(join(ws, "start.md"), "# 大きな木\n");
    const app = await start(join(ws, "start.md"));
    await pressCtrl(app, "f", true);

    const outcome = await inPage<{ before: number; after: number; firstBatch: boolean; cancelAnswer: unknown } | { pageError: string }>(
      app,
      `const records = [];
       let cancelled = false;
       const deliver = window.__veloraSearchResults;
       window.__veloraSearchResults = (record) => {
         records.push({ record, afterCancel: cancelled });
         deliver(record);
       };
       [...document.querySelectorAll(".search-option")].find((o) => o.textContent.includes("正規表現")).querySelector("input").click();
       const field = document.querySelector(".search-query");
       const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
       setValue.call(field, "needle|(x+x+)+y");
       field.dispatchEvent(new Event("input", { bubbles: true }));
       field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
       const start = Date.now();
       while (!records.some((r) => r.record.matches) && Date.now() - start < 10000) await new Promise((r) => setTimeout(r, 1));
       const firstBatch = records.some((r) => r.record.matches);
       const searchId = records[0]?.record.searchId;
       const cancelAnswer = await window.veloraInvoke("cancel_search", { searchId });
       cancelled = true;
       const before = records.length;
       await new Promise((r) => setTimeout(r, 1500));
       return { before, after: records.filter((r) => r.afterCancel).length, firstBatch, cancelAnswer };`,
    );
    expect(outcome).toMatchObject({ firstBatch: true, cancelAnswer: null, after: 0 });
    // The tree holds 8,000 matches; the cancel cut the stream short.
    const received = await app.driver.executeScript<number>(
      "return document.querySelectorAll('.search-result-line').length;",
    );
    expect(received).toBeLessThan(8_000);
  });
});
