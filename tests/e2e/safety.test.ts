// Keeping the user's work in the real program with real files: changes made
// by another program, saving over them, a kill -9 with unsaved text, the
// session brought back by a restart, one file under two paths, Shift_JIS and
// EUC-JP files, and a file with bytes UTF-8 cannot read.
import { execFileSync } from "node:child_process";
import { appendFileSync, copyFileSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import {
  caretToEnd,
  clickDialogButton,
  clickTab,
  clickTreeFile,
  dialog,
  editorText,
  pressCtrl,
  tabs,
  typeKeys,
  waitForDialog,
  waitForTabCount,
  waitUntil,
  workspaceRoot,
} from "./documents_page";
import { type App, launchApp, makeTempDir, quitAll, repoRoot, sleep } from "./harness";

const FIXTURES = join(repoRoot, "tests/fixtures/encodings");
const BAR_TEXT = "このファイルは他のプログラムで変更されました。";

let folder: string;
let stateHome: string;
beforeEach(() => {
  folder = makeTempDir("velora-e2e-safety-");
  stateHome = makeTempDir("velora-e2e-state-");
});
afterEach(async () => {
  await quitAll();
  rmSync(folder, { recursive: true, force: true });
  rmSync(stateHome, { recursive: true, force: true });
});

function note(name: string, content: string | Buffer): string {
  const path = join(folder, name);
  writeFileSync(path, content);
  return path;
}

// Every launch of one test shares the per-user state folder.
function launch(args: string[] = []): Promise<App> {
  return launchApp({ args, env: { XDG_STATE_HOME: stateHome } });
}

async function launchWith(path: string): Promise<App> {
  const app = await launch([path]);
  await waitForTabCount(app, 1);
  return app;
}

const inDocument = (app: App, expression: string) =>
  app.driver.executeScript<unknown>(`return window.veloraStores.document.getState().${expression};`);
const caret = (app: App) => app.driver.executeScript<number>("return window.veloraEditor.state.selection.main.head;");
const placeCaret = (app: App, at: number) =>
  app.driver.executeScript(`const v = window.veloraEditor; v.focus(); v.dispatch({ selection: { anchor: ${at} } });`);
const noticeTexts = (app: App) =>
  app.driver.executeScript<string[]>(
    "return [...document.querySelectorAll('.notice .notice-text')].map((n) => n.textContent);",
  );
// The path, encoding and line-end items; the character count has its own checks.
const statusItems = (app: App) =>
  app.driver.executeScript<string[]>(
    "return [...document.querySelectorAll('.statusbar-item:not(.statusbar-count)')].map((n) => n.textContent);",
  );
const barShown = (app: App) => app.driver.executeScript<boolean>("return !!document.querySelector('.outside-change-bar');");

async function clickBarButton(app: App, label: string): Promise<void> {
  await app.driver.executeScript(
    `[...document.querySelectorAll(".outside-change-bar button")].find((b) => b.textContent === ${JSON.stringify(label)}).click();`,
  );
}

async function waitForFile(path: string, check: (bytes: Buffer) => boolean): Promise<Buffer> {
  const deadline = Date.now() + 10_000;
  for (;;) {
    const bytes = readFileSync(path);
    if (check(bytes)) return bytes;
    if (Date.now() > deadline) throw new Error(`${path} never reached the expected content`);
    await sleep(100);
  }
}

// build/screenshots/<name>-light.png and -dark.png, to be looked at.
async function screenshotBothThemes(app: App, name: string): Promise<void> {
  for (const theme of ["light", "dark"]) {
    await app.driver.executeScript(`window.veloraStores.layout.setState({ theme: "${theme}" });`);
    await app.screenshot(`${name}-${theme}`);
  }
}

// The program itself (not the driver), ended without a chance to save.
function killProgram(app: App): void {
  const pids = execFileSync("pgrep", ["-g", String(app.processGroup), "-x", "velora-md"], { encoding: "utf8" })
    .trim()
    .split("\n")
    .map(Number);
  for (const pid of pids) process.kill(pid, "SIGKILL");
}

describe("another program changes an open file", () => {
  test("with no edits the tab reloads in place, the caret stays, a notice says so", async () => {
    const path = note("a.md", "# A\n\n一行目\n");
    const app = await launchWith(path);
    await placeCaret(app, 3);
    appendFileSync(path, "追記された行\n");
    await waitUntil(app, "return window.veloraEditor.state.doc.toString().endsWith('追記された行\\n');", "no reload");
    expect(await editorText(app)).toBe("# A\n\n一行目\n追記された行\n");
    expect(await caret(app)).toBe(3);
    expect(await inDocument(app, "dirty")).toBe(false);
    expect(await noticeTexts(app)).toContain("ディスクから再読み込みしました");
    await screenshotBothThemes(app, "safety-reload-notice");
  });

  test("with edits the bar appears, and 再読み込み takes the disk text", async () => {
    const path = note("a.md", "# A\n");
    const app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "私の編集");
    appendFileSync(path, "外からの追記\n");
    await waitUntil(app, "return !!document.querySelector('.outside-change-bar');", "the bar never appeared");
    expect(await app.driver.executeScript("return document.querySelector('.outside-change-text').textContent")).toBe(
      BAR_TEXT,
    );
    await screenshotBothThemes(app, "safety-outside-change-bar");
    await clickBarButton(app, "再読み込み");
    await waitUntil(app, "return !document.querySelector('.outside-change-bar');", "the bar stayed");
    expect(await editorText(app)).toBe("# A\n外からの追記\n");
    expect(await inDocument(app, "dirty")).toBe(false);
  });

  test("saving after an outside change asks; キャンセル leaves the disk untouched; our own save raises nothing", async () => {
    const path = note("a.md", "# A\n");
    const app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "x");
    await pressCtrl(app, "s");
    await waitForFile(path, (b) => b.toString() === "# A\nx");
    await sleep(1500); // the watcher's report of our own write has come and gone
    expect(await barShown(app)).toBe(false);
    expect(await noticeTexts(app)).toEqual([]);

    await typeKeys(app, "y");
    writeFileSync(path, "他のプログラムの内容\n");
    await waitUntil(app, "return !!document.querySelector('.outside-change-bar');", "the bar never appeared");
    await clickBarButton(app, "このまま編集");
    await pressCtrl(app, "s");
    await waitForDialog(app, "ファイルが変更されています");
    expect(await dialog(app)).toEqual({
      title: "ファイルが変更されています",
      message: "ディスク上の変更を上書きしますか？",
      buttons: ["上書き保存", "キャンセル"],
    });
    await screenshotBothThemes(app, "safety-overwrite-question");
    await clickDialogButton(app, "キャンセル");
    await sleep(500);
    expect(readFileSync(path, "utf8")).toBe("他のプログラムの内容\n");
    await pressCtrl(app, "s");
    await waitForDialog(app, "ファイルが変更されています");
    await clickDialogButton(app, "上書き保存");
    await waitForFile(path, (b) => b.toString() === "# A\nxy");
  });
});

describe("crash and restart", () => {
  test("typed text survives kill -9: back after the restart, unsaved, and saving writes it", async () => {
    const path = note("a.md", "# A\n");
    let app = await launchWith(path);
    await caretToEnd(app);
    await typeKeys(app, "失いたくない文章");
    await sleep(3000);
    killProgram(app);
    await app.waitForExit();
    await app.quit();

    app = await launch();
    await waitForTabCount(app, 1);
    expect(await editorText(app)).toBe("# A\n失いたくない文章");
    expect(await tabs(app)).toEqual([{ name: "● a.md", active: true }]);
    expect(await noticeTexts(app)).toContain("前回保存されなかった変更を復元しました");
    await screenshotBothThemes(app, "safety-recovered");
    await caretToEnd(app);
    await pressCtrl(app, "s");
    await waitForFile(path, (b) => b.toString() === "# A\n失いたくない文章");
    // The file is on disk before the page has the host's answer: the mark
    // goes a moment later.
    await waitUntil(app, `return !document.querySelector(".tabbar .tab")?.textContent?.includes("●");`, "mark stays");
    expect(await tabs(app)).toEqual([{ name: "a.md", active: true }]);
  });

  test("a restart restores the workspace, the tabs, the active tab and the caret, and names a missing file", async () => {
    const a = note("a.md", "# A\n\n本文\n");
    note("b.md", "# B\n\n二つ目\n");
    const c = note("c.md", "# C\n");
    let app = await launchWith(a);
    await clickTreeFile(app, "b.md");
    await waitForTabCount(app, 2);
    await clickTreeFile(app, "c.md");
    await waitForTabCount(app, 3);
    await clickTab(app, "b.md");
    await placeCaret(app, 6);
    await sleep(2000);
    await app.quit();
    rmSync(c);

    app = await launch();
    await waitForTabCount(app, 2);
    expect(await workspaceRoot(app)).toBe(folder);
    expect(await tabs(app)).toEqual([
      { name: "a.md", active: false },
      { name: "b.md", active: true },
    ]);
    expect(await caret(app)).toBe(6);
    expect(await noticeTexts(app)).toContain("見つからないファイルを開けませんでした: c.md");
  });
});

describe("one file under two paths", () => {
  test("the file opened through a symbolic link activates its existing tab", async () => {
    const real = note("real.md", "# 本物\n");
    symlinkSync(real, join(folder, "link.md"));
    note("other.md", "# 他\n");
    const app = await launchWith(real);
    await clickTreeFile(app, "other.md");
    await waitForTabCount(app, 2);
    await clickTreeFile(app, "link.md");
    await waitUntil(app, "return document.querySelector('.tab.active .tab-name').textContent === 'real.md';", "no switch");
    expect(await tabs(app)).toEqual([
      { name: "real.md", active: true },
      { name: "other.md", active: false },
    ]);
  });
});

describe("legacy Japanese encodings", () => {
  test.each([
    ["shift_jis_crlf.md", "Shift_JIS", "CRLF"],
    ["euc_jp.md", "EUC-JP", "LF"],
  ])("%s opens readable as %s; an unchanged save is byte-identical; an edit saves in it", async (fixture, label, eol) => {
    const path = join(folder, fixture);
    copyFileSync(join(FIXTURES, fixture), path);
    const original = readFileSync(path);
    const expected = readFileSync(join(FIXTURES, "utf8_original.md"), "utf8").replace(/\r\n/g, "\n");
    const app = await launchWith(path);
    expect(await editorText(app)).toBe(expected);
    expect(await statusItems(app)).toEqual([path, label, eol]);
    await screenshotBothThemes(app, `safety-${label}-status`);
    // A document typed back to what was read is not unsaved, so Save would
    // not write; the mark is set by hand to make it write the same text.
    await app.driver.executeScript("window.veloraStores.document.getState().patch({ dirty: true });");
    await pressCtrl(app, "s");
    await waitUntil(app, "return !window.veloraStores.document.getState().dirty;", "never saved");
    expect(readFileSync(path).equals(original)).toBe(true);

    await caretToEnd(app);
    await typeKeys(app, "追記ｶﾅ");
    await pressCtrl(app, "s");
    const encoding = label === "Shift_JIS" ? "shift_jis" : "euc-jp";
    const bytes = await waitForFile(path, (b) => !b.equals(original));
    const decoded = new TextDecoder(encoding).decode(bytes);
    expect(decoded).toBe((expected + "追記ｶﾅ").replace(/\n/g, eol === "CRLF" ? "\r\n" : "\n"));
  });
});

describe("a file with bytes UTF-8 cannot read", () => {
  test("shows the count and asks before saving", async () => {
    const head = Buffer.from("# 見出し\n");
    const path = note("bad.md", Buffer.concat([head, Buffer.from([0xff, 0xfe]), Buffer.from("\n本文\n")]));
    const app = await launchWith(path);
    const items = await statusItems(app);
    expect(items[1]).toMatch(/^UTF-8（不正なバイト \d+ 箇所）$/);
    await screenshotBothThemes(app, "safety-invalid-bytes-status");
    await caretToEnd(app);
    await typeKeys(app, "x");
    await pressCtrl(app, "s");
    await waitForDialog(app, "このファイルには UTF-8 として読めないバイトがあります");
    expect(await dialog(app)).toEqual({
      title: "このファイルには UTF-8 として読めないバイトがあります",
      message: "保存すると元のバイトは失われます。",
      buttons: ["保存", "キャンセル"],
    });
    await clickDialogButton(app, "キャンセル");
    await sleep(300);
    expect(readFileSync(path)[head.length]).toBe(0xff);
    await pressCtrl(app, "s");
    await waitForDialog(app, "このファイルには UTF-8 として読めないバイトがあります");
    await clickDialogButton(app, "保存");
    await waitForFile(path, (b) => b.toString("utf8").endsWith("x"));
  });
});
