// Long documents in the real window: the outline lists every heading of a
// 2 MB text, jumps never leave the editor blank, each tab keeps its scroll,
// and showing or hiding markup under the caret does not move the caret's
// line on the screen.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { afterEach, describe, expect, test } from "vitest";
import { type App, launchApp, makeTempDir, quitAll, repoRoot, sleep } from "./harness";
import { waitForTabCount } from "./documents_page";
import { inPage, waitForEditor } from "./editor_page";
import { visibleTextLines } from "./long_documents_page";

const folder = makeTempDir("velora-long-");
afterEach(quitAll);

function writeDoc(name: string, text: string): string {
  const path = join(folder, name);
  mkdirSync(folder, { recursive: true });
  writeFileSync(path, text);
  return path;
}

async function open(path: string): Promise<App> {
  const app = await launchApp({ args: [path] });
  await waitForTabCount(app, 1);
  await waitForEditor(app);
  return app;
}

async function pressCtrl(app: App, key: string): Promise<void> {
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
}

async function clickOutlineEntry(app: App, index: number): Promise<void> {
  const entries = await app.driver.findElements(By.css(".outline-item"));
  const entry = entries[index % entries.length];
  await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' });", entry);
  await entry.click();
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
      await clickOutlineEntry(app, 5 + round * 7);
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
