// Opening, editing, saving and closing real files in the real program: tabs,
// the unsaved marks, the three ways a save can go, the confirmations, the
// native save dialog, and what happens when the disk refuses a write.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { editorSnapshot } from "./editor_page";
import { type App, launchApp, makeTempDir, quitAll, sleep } from "./harness";
import {
  caretToEnd,
  clickDialogButton,
  clickTab,
  clickTreeFile,
  dialog,
  editorText,
  pageTitle,
  pressCtrl,
  tabs,
  typeKeys,
  waitForDialog,
  waitForTabCount,
  waitUntil,
  workspaceRoot,
} from "./documents_page";

const KNOWLEDGE = [
  "---",
  "# 社内ナレッジのテンプレート",
  "id: 0123456789abcdef0123456789abcdef",
  "title: 週次の会議メモ",
  "category: 議事録",
  "products: [Velora]",
  "tags: [会議, 週次]",
  'source: ""',
  "author: 山田",
  "created_at: 2024-05-01T10:00:00Z",
  "updated_at: 2024-05-01T10:00:00Z",
  "---",
  "# 会議メモ",
  "",
  "本文です。",
  "",
].join("\n");

let folder: string;
beforeEach(() => {
  folder = makeTempDir("velora-e2e-docs-");
});
afterEach(async () => {
  await quitAll();
  rmSync(folder, { recursive: true, force: true });
});

function writeNote(name: string, content: string): string {
  const path = join(folder, name);
  mkdirSync(join(path, ".."), { recursive: true });
  writeFileSync(path, content);
  return path;
}

async function launchWith(path: string): Promise<App> {
  const app = await launchApp({ args: [path] });
  await waitForTabCount(app, 1);
  return app;
}

async function waitForFile(path: string, check: (text: string) => boolean): Promise<string> {
  const deadline = Date.now() + 10_000;
  for (;;) {
    const text = existsSync(path) ? readFileSync(path, "utf8") : "";
    if (check(text)) return text;
    if (Date.now() > deadline) throw new Error(`${path} never reached the expected content:\n${text}`);
    await sleep(100);
  }
}

describe("a knowledge file named at start-up", () => {
  test("opens in a tab with its folder as workspace; Ctrl+S rewrites only the updated_at line", async () => {
    const path = writeNote("会議.md", KNOWLEDGE);
    const app = await launchWith(path);
    expect(await workspaceRoot(app)).toBe(folder);
    expect(await tabs(app)).toEqual([{ name: "会議.md", active: true }]);
    expect(await pageTitle(app)).toBe("会議.md — Velora MD");
    expect(await editorText(app)).toBe("# 会議メモ\n\n本文です。\n");
    expect(await app.driver.executeScript("return !!document.querySelector('.fm-panel')")).toBe(true);

    await caretToEnd(app);
    await typeKeys(app, "追記しました");
    await waitUntil(app, "return document.title.startsWith('● ')", "the title never showed the unsaved mark");
    expect(await pageTitle(app)).toBe("● 会議.md — Velora MD");
    expect(await tabs(app)).toEqual([{ name: "● 会議.md", active: true }]);
    await app.screenshot("documents-knowledge-modified");

    await pressCtrl(app, "s");
    const saved = await waitForFile(path, (text) => !text.includes("updated_at: 2024-05-01T10:00:00Z"));
    const stamp = /^updated_at: (\S+)$/m.exec(saved)?.[1] ?? "";
    expect(stamp).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
    expect(saved).toBe(
      KNOWLEDGE.replace("updated_at: 2024-05-01T10:00:00Z", `updated_at: ${stamp}`) + "追記しました",
    );
    await waitUntil(app, "return document.title === '会議.md — Velora MD'", "the unsaved mark never went away");
    expect(await tabs(app)).toEqual([{ name: "会議.md", active: true }]);
    await app.screenshot("documents-knowledge-saved");
  });

  test("a CRLF file with a byte-order mark is saved as LF without one", async () => {
    const path = writeNote("windows.md", "\uFEFF# 見出し\r\n\r\n本文\r\n");
    const app = await launchWith(path);
    expect(await editorText(app)).toBe("# 見出し\n\n本文\n");
    await caretToEnd(app);
    await typeKeys(app, "x");
    await pressCtrl(app, "s");
    const bytes = await waitForFile(path, (text) => text.endsWith("x"));
    expect(Buffer.from(bytes, "utf8").subarray(0, 3).toString("hex")).not.toBe("efbbbf");
    expect(bytes).toBe("# 見出し\n\n本文\nx");
  });
});

describe("a file of more than a mebibyte", () => {
  // Long enough that the host hands the content over by address instead of
  // inside read_file's answer.
  const LONG = Array.from(
    { length: 16_000 },
    (_, i) => `## 節 ${i}\n\n長い文書の本文です。行 ${i} — 😀 café\n\n`,
  ).join("");

  test("shows exactly its text, fetched from the host by address, and is saved back byte for byte", async () => {
    expect(Buffer.byteLength(LONG)).toBeGreaterThan(1024 * 1024);
    const path = writeNote("長い.md", LONG);
    const app = await launchWith(writeNote("短い.md", "# 短い\n"));
    // The page's fetches from here on, to see the content come by address.
    await app.driver.executeScript(`
      window.fetchedUrls = [];
      const fetchOnce = window.fetch;
      window.fetch = (url, init) => (window.fetchedUrls.push(String(url)), fetchOnce(url, init));`);
    await clickTreeFile(app, "長い.md");
    await waitForTabCount(app, 2);
    expect(await editorText(app)).toBe(LONG);
    const fetched = await app.driver.executeScript<string[]>("return window.fetchedUrls");
    expect(fetched).toEqual([expect.stringMatching(/^velora:\/\/app\/handoff\/[0-9a-f]{32}$/)]);
    // Given out once: the address is of no use any more.
    expect(await app.driver.executeScript("return fetch(arguments[0]).then((r) => r.status)", fetched[0])).toBe(404);

    // An unchanged text is not written: one letter more, then saved.
    await caretToEnd(app);
    await typeKeys(app, "x");
    await pressCtrl(app, "s");
    await waitForFile(path, (text) => text.endsWith("x"));
    expect(readFileSync(path).equals(Buffer.from(LONG + "x", "utf8"))).toBe(true);
  });
});

describe("the unsaved mark", () => {
  test("comes with typing and goes when the text is deleted back to what was loaded", async () => {
    const path = writeNote("戻す.md", "# 戻す\n\n本文\n");
    const app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "abc");
    await waitUntil(app, "return document.title.startsWith('● ')", "the title never showed the unsaved mark");
    expect(await tabs(app)).toEqual([{ name: "● 戻す.md", active: true }]);

    await typeKeys(app, Key.BACK_SPACE, Key.BACK_SPACE, Key.BACK_SPACE);
    await waitUntil(app, "return document.title === '戻す.md — Velora MD'", "the unsaved mark stayed in the title");
    expect(await tabs(app)).toEqual([{ name: "戻す.md", active: true }]);
    expect(await editorText(app)).toBe("# 戻す\n\n本文\n");
  });
});

describe("closing a modified tab with Ctrl+W", () => {
  test("asks; キャンセル keeps it, 保存せずに閉じる drops the edit, 保存して閉じる writes it", async () => {
    const path = writeNote("a.md", "# A\n");
    const app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "一行目");
    await pressCtrl(app, "w");
    await waitForDialog(app, "未保存の変更があります");
    expect(await dialog(app)).toEqual({
      title: "未保存の変更があります",
      message: "このタブには保存されていない変更があります。どうしますか？",
      buttons: ["保存して閉じる", "保存せずに閉じる", "キャンセル"],
    });
    await app.screenshot("documents-close-tab-question");

    await clickDialogButton(app, "キャンセル");
    expect(await dialog(app)).toBeNull();
    expect(await tabs(app)).toEqual([{ name: "● a.md", active: true }]);
    expect(await editorText(app)).toBe("# A\n一行目");

    await pressCtrl(app, "w");
    await waitForDialog(app, "未保存の変更があります");
    await clickDialogButton(app, "保存せずに閉じる");
    await waitForTabCount(app, 0);
    expect(readFileSync(path, "utf8")).toBe("# A\n");
    expect(await editorText(app)).toContain("# 大見出しのサンプル（H1）");
    expect(await pageTitle(app)).toBe("Velora MD");

    await clickTreeFile(app, "a.md");
    await waitForTabCount(app, 1);
    await caretToEnd(app);
    await typeKeys(app, "保存する");
    await pressCtrl(app, "w");
    await waitForDialog(app, "未保存の変更があります");
    await clickDialogButton(app, "保存して閉じる");
    await waitForTabCount(app, 0);
    expect(readFileSync(path, "utf8")).toBe("# A\n保存する");
  });
});

describe("two open files", () => {
  test("switching tabs keeps each one's text, selection and undo history", async () => {
    const first = writeNote("first.md", "最初のファイル\n");
    writeNote("second.md", "二番目のファイル\n");
    const app = await launchWith(first);
    await caretToEnd(app);
    await typeKeys(app, "abc");
    await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.ARROW_LEFT, Key.ARROW_LEFT).keyUp(Key.SHIFT).perform();
    const left = await editorSnapshot(app);
    expect(left.doc).toBe("最初のファイル\nabc");
    expect([left.anchor, left.head]).toEqual([left.doc.length, left.doc.length - 2]);

    await clickTreeFile(app, "second.md");
    await waitForTabCount(app, 2);
    expect(await editorText(app)).toBe("二番目のファイル\n");
    await caretToEnd(app);
    await typeKeys(app, "xyz");
    expect(await tabs(app)).toEqual([
      { name: "● first.md", active: false },
      { name: "● second.md", active: true },
    ]);
    await app.screenshot("documents-two-tabs");

    await clickTab(app, "first.md");
    const back = await editorSnapshot(app);
    expect(back).toMatchObject({ doc: left.doc, anchor: left.anchor, head: left.head });
    await app.driver.executeScript("window.veloraEditor.focus();");
    await pressCtrl(app, "z");
    expect(await editorText(app)).toBe("最初のファイル\n");
    expect(await tabs(app)).toEqual([
      { name: "first.md", active: true },
      { name: "● second.md", active: false },
    ]);

    await clickTab(app, "second.md");
    expect(await editorText(app)).toBe("二番目のファイル\nxyz");
  });
});

describe("closing the window", () => {
  test("with unsaved work asks; キャンセル keeps everything, 閉じる closes without saving", async () => {
    const path = writeNote("a.md", "# A\n");
    const app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "まだ保存していない");

    await app.requestClose();
    await waitForDialog(app, "未保存の変更があります");
    expect(await dialog(app)).toEqual({
      title: "未保存の変更があります",
      message: "保存されていない変更のあるタブがあります。閉じると変更は失われます。",
      buttons: ["閉じる", "キャンセル"],
    });
    await app.screenshot("documents-close-window-question");
    await clickDialogButton(app, "キャンセル");
    expect(await dialog(app)).toBeNull();
    await sleep(500);
    expect(await app.programRunning()).toBe(true);
    expect(await editorText(app)).toBe("# A\nまだ保存していない");
    expect(await tabs(app)).toEqual([{ name: "● a.md", active: true }]);

    await app.requestClose();
    await waitForDialog(app, "未保存の変更があります");
    // The window may be gone before the driver answers the click; whether
    // the program really ended is what counts.
    await clickDialogButton(app, "閉じる").catch(() => undefined);
    await app.waitForExit();
    expect(readFileSync(path, "utf8")).toBe("# A\n");
  });

  test("with nothing unsaved closes at once", async () => {
    const app = await launchWith(writeNote("a.md", "# A\n"));
    await app.requestClose();
    await app.waitForExit(5_000);
  });
});

describe("a new document", () => {
  test("is saved through the native save dialog and appears in the explorer", async () => {
    const app = await launchWith(writeNote("a.md", "# A\n"));
    await app.driver.findElement(By.css('button[aria-label="新規作成"]')).click();
    await waitForDialog(app, "新規ファイル作成");
    await app.driver.findElement(By.xpath('//button[@class="new-file-card" and .//span[.="通常 MD"]]')).click();
    await waitForTabCount(app, 2);
    expect(await pageTitle(app)).toBe("● 未保存の MD — Velora MD");
    await caretToEnd(app);
    await typeKeys(app, "# 新しいメモ");

    const target = join(folder, "new-note.md");
    await pressCtrl(app, "s");
    await app.screenshotDisplay("documents-native-save-dialog").catch(() => undefined);
    await app.answerFileDialog(target);
    expect(await waitForFile(target, (text) => text !== "")).toBe("# 新しいメモ");
    await waitUntil(app, "return document.title === 'new-note.md — Velora MD'", "the title never named the file");
    expect((await tabs(app)).map((t) => t.name)).toEqual(["a.md", "new-note.md"]);
    await waitUntil(
      app,
      "return [...document.querySelectorAll('.file-tree-name')].some((n) => n.textContent === 'new-note.md')",
      "the explorer never showed the new file",
    );
    await app.screenshot("documents-new-saved");
  });
});

describe("when the disk refuses a save", () => {
  test("a removed folder: the error is logged, nothing is created, the tab stays unsaved", async () => {
    const sub = join(folder, "sub");
    const path = writeNote("sub/gone.md", "# 消える\n");
    const app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "x");
    rmSync(sub, { recursive: true, force: true });

    await pressCtrl(app, "s");
    const log = await app.waitForLog("保存に失敗:");
    expect(log).toMatch(/保存に失敗: io error: .*\(os error 2\)/);
    expect(existsSync(sub)).toBe(false);
    // The file watcher may have reported the removal before the save, and
    // then the tab says so too; either way it stays unsaved.
    const [tab, ...others] = await tabs(app);
    expect(others).toEqual([]);
    expect(tab.active).toBe(true);
    expect(["● gone.md", "● gone.md（ディスク上にありません）"]).toContain(tab.name);
    expect(await pageTitle(app)).toBe("● gone.md — Velora MD");
  });

  test("a target that cannot be replaced keeps its old content and leaves no temporary file", async (context) => {
    const path = writeNote("locked.md", "# 元の内容\n");
    try {
      execFileSync("chattr", ["+i", path], { stdio: "pipe" });
    } catch (error) {
      context.skip(`chattr +i is not supported here (${String(error)}); the rename failure cannot be staged`);
    }
    try {
      const app = await launchWith(path);
      await caretToEnd(app);
      await typeKeys(app, "追加");
      await pressCtrl(app, "s");
      const log = await app.waitForLog("保存に失敗:");
      expect(log).toMatch(/保存に失敗: io error: .*\(os error 1\)/);
      expect(readFileSync(path, "utf8")).toBe("# 元の内容\n");
      expect(readdirSync(folder)).toEqual(["locked.md"]);
      expect(await tabs(app)).toEqual([{ name: "● locked.md", active: true }]);
    } finally {
      execFileSync("chattr", ["-i", path]);
    }
  });
});
