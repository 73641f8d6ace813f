// Everyday editing in the real window: find and replace with every option,
// Japanese typed through the real input method (IBus + Mozc) into the find
// panel, the editor and the chip inputs, the formatting keys, go to line,
// the file keys, the character counts and zoom.
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { Key } from "selenium-webdriver";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { pressCtrl } from "./documents_page";
import { NEXT_FRAME, byCss, editorSnapshot, inPage, waitForEditor } from "./editor_page";
import { type App, type LaunchOptions, launchApp, makeTempDir, quitAll, screenshotDir, sleep } from "./harness";
import { type InputMethod, startInputMethod } from "./input_method";
import { focusWindow, pressKeys, typeText } from "./x11";

const run = promisify(execFile);
let ime: InputMethod;
let folder: string;

// Starting the input method takes seconds: once for the whole file.
beforeAll(async () => {
  ime = await startInputMethod();
  folder = makeTempDir("velora-e2e-editing-");
}, 180_000);
afterAll(async () => ime?.stop());
afterEach(quitAll);

async function start(options: LaunchOptions = {}): Promise<App> {
  const app = await launchApp(ime.launchOptions(options));
  await waitForEditor(app);
  return app;
}

function writeDocument(name: string, text: string): string {
  const path = join(folder, name);
  writeFileSync(path, text);
  return path;
}

async function setText(app: App, text: string, caret = 0): Promise<void> {
  await inPage(
    app,
    `const v = window.veloraEditor; v.focus();
     v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: args[0] }, selection: { anchor: args[1] } });
     ${NEXT_FRAME}`,
    text,
    caret,
  );
}

async function waitFor(app: App, script: string, message: string, ...args: unknown[]): Promise<void> {
  await app.driver.wait(() => app.driver.executeScript<boolean>(script, ...args), 10_000, message);
}

async function counterText(app: App): Promise<string> {
  await sleep(120); // the counter follows the query after a short pause
  return app.driver.executeScript<string>("return document.querySelector('.find-count')?.textContent ?? '';");
}

async function option(app: App, title: string): Promise<void> {
  await app.driver.findElement(byCss(`.find-option[title='${title}']`)).click();
}

async function searchFor(app: App, text: string): Promise<void> {
  const field = await app.driver.findElement(byCss(".find-field[name='search']"));
  await field.clear();
  await field.sendKeys(text);
}

function selectionText(app: App): Promise<string> {
  return app.driver.executeScript<string>(
    "const v = window.veloraEditor; const { from, to } = v.state.selection.main; return v.state.sliceDoc(from, to);",
  );
}

// Types romaji into the focused X window through the input method, turns it
// into kanji with Space and commits it with Enter.
async function composeJapanese(app: App, romaji: string): Promise<void> {
  await focusWindow(await app.mainWindow());
  await sleep(200);
  await typeText(romaji);
  await sleep(400);
  await pressKeys("space");
  await sleep(400);
  await pressKeys("Return");
  await sleep(400);
}

describe("find and replace", () => {
  const SAMPLE = [
    "Apple apple APPLE applesauce",
    "ＡＰＰＬＥ ｱｯﾌﾟﾙ アップル a.ple",
    "",
    "本文の **太字** です。",
    "",
    "終わり",
  ].join("\n");

  test("Ctrl+F finds with each option and counts the matches", async () => {
    const app = await start();
    await setText(app, SAMPLE);
    await pressCtrl(app, "f");
    await waitFor(app, "return document.activeElement?.matches('.find-field[name=search]');", "the search field has no focus");

    await searchFor(app, "apple");
    expect(await counterText(app)).toBe("4 件");
    await app.driver.actions().sendKeys(Key.ENTER).perform();
    expect(await counterText(app)).toBe("4 件中 1 件目");
    await app.driver.actions().sendKeys(Key.ENTER).perform();
    expect(await counterText(app)).toBe("4 件中 2 件目");
    await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.ENTER).keyUp(Key.SHIFT).perform();
    expect(await counterText(app)).toBe("4 件中 1 件目");
    await app.driver.actions().sendKeys(Key.F3, Key.F3).perform();
    expect(await counterText(app)).toBe("4 件中 3 件目");

    await option(app, "大文字と小文字を区別");
    expect(await counterText(app)).toBe("2 件");
    await option(app, "単語単位");
    expect(await counterText(app)).toBe("1 件");
    // The selection still holds APPLE, the third of the three.
    await option(app, "大文字と小文字を区別");
    expect(await counterText(app)).toBe("3 件中 3 件目");
    await option(app, "単語単位");

    await option(app, "正規表現");
    await searchFor(app, "a.ple");
    expect(await counterText(app)).toBe("5 件中 3 件目");
    await searchFor(app, "a(");
    expect(await counterText(app)).toBe("正規表現が正しくありません");
    await option(app, "正規表現");

    await searchFor(app, "apple");
    await option(app, "全角/半角を区別しない");
    expect(await counterText(app)).toBe("5 件中 3 件目");
    await searchFor(app, "アップル");
    expect(await counterText(app)).toBe("2 件");
    await app.screenshot("find-panel-light");
    await app.driver.executeScript("window.veloraStores.layout.getState().toggleTheme();");
    await app.screenshot("find-panel-dark");

    // A match on hidden markup shows the run it covers, so the highlight
    // has text; the closing run, which no match covers, stays hidden.
    await searchFor(app, "**太");
    expect(await counterText(app)).toBe("1 件");
    const shown = await app.driver.executeScript<string>(
      "return [...document.querySelectorAll('.cm-line')].find((l) => l.textContent.includes('太字'))?.textContent;",
    );
    expect(shown).toBe("本文の **太字 です。");
    expect(await app.driver.findElements(byCss(".cm-searchMatch"))).toHaveLength(1);

    // Escape closes the panel and the caret is back in the editor, on the match.
    await app.driver.actions().sendKeys(Key.ENTER, Key.ESCAPE).perform();
    await waitFor(app, "return !document.querySelector('.find-panel') && window.veloraEditor.hasFocus;", "the panel stayed open");
    expect(await selectionText(app)).toBe("**太");
  });

  test("置換 replaces one match, すべて置換 all of them, each undone in one step", async () => {
    const app = await start();
    await setText(app, "cat cat cat\ncat");
    await pressCtrl(app, "h");
    await waitFor(app, "return !!document.querySelector('.find-field[name=replace]')?.offsetParent;", "no replace row");
    await searchFor(app, "cat");
    await app.driver.findElement(byCss(".find-field[name='replace']")).sendKeys("dog");
    const button = (label: string) => app.driver.findElement(byCss(`.find-btn[aria-label='${label}']`));

    await (await button("置換")).click(); // selects the first match
    await (await button("置換")).click(); // replaces it
    expect((await editorSnapshot(app)).doc).toBe("dog cat cat\ncat");
    await (await button("すべて置換")).click();
    expect((await editorSnapshot(app)).doc).toBe("dog dog dog\ndog");

    await inPage(app, "window.veloraEditor.focus();");
    await pressCtrl(app, "z");
    expect((await editorSnapshot(app)).doc).toBe("dog cat cat\ncat");
    await pressCtrl(app, "z");
    expect((await editorSnapshot(app)).doc).toBe("cat cat cat\ncat");
  });
});

describe("the real input method", () => {
  test("a composition in the search field neither steps nor replaces; Enter afterwards does", async () => {
    const app = await start();
    await setText(app, "前の行\n日本語の文章と日本語\n", 0);
    await pressCtrl(app, "h");
    await waitFor(app, "return document.activeElement?.matches('.find-field[name=search]');", "the search field has no focus");

    await composeJapanese(app, "nihongo");
    const field = (name: string) =>
      app.driver.executeScript<string>(`return document.querySelector(".find-field[name='${name}']").value;`, name);
    expect(await field("search")).toBe("日本語");
    // The Enter that committed the text found nothing: the caret stays.
    expect((await editorSnapshot(app)).head).toBe(0);
    expect(await counterText(app)).toBe("2 件");

    await app.driver.findElement(byCss(".find-field[name='replace']")).click();
    await composeJapanese(app, "toukyou");
    expect(await field("replace")).toBe("東京");
    expect((await editorSnapshot(app)).doc).toBe("前の行\n日本語の文章と日本語\n");
    await app.screenshot("find-panel-after-composition");

    // Now a plain Enter in the search field steps to a match.
    await app.driver.findElement(byCss(".find-field[name='search']")).click();
    await pressKeys("Return");
    await sleep(200);
    expect(await selectionText(app)).toBe("日本語");
    expect(await counterText(app)).toBe("2 件中 1 件目");
  });

  // Moved here from the synthetic composition events: the real input method
  // at the end of each kind of line.
  test.each([
    ["a plain paragraph", "見てください。"],
    ["a heading line", "中見出しのサンプル（H2）"],
    ["a task item", "未完了タスク（クリックでトグル）"],
    ["a quote", "引用ブロックのサンプル。"],
    ["a strong span", "太字（ボ"],
    ["a table row above a picture", "| ぶどう | 紫 | 3 |"],
  ])("composing at the end of %s commits the text once, with the caret after it", async (name, anchorText) => {
    const app = await start();
    const original = (await editorSnapshot(app)).doc;
    const at = original.indexOf(anchorText) + anchorText.length;
    await inPage(
      app,
      `const v = window.veloraEditor; v.focus(); v.dispatch({ selection: { anchor: args[0] }, scrollIntoView: true }); ${NEXT_FRAME}`,
      at,
    );
    await composeJapanese(app, "nihongo");
    await app.screenshot(`ime-after-${name.replace(/ /g, "-")}`);
    const after = await editorSnapshot(app);
    expect(after.doc).toBe(original.slice(0, at) + "日本語" + original.slice(at));
    expect(after.head).toBe(at + 3);
  });

  test("a composition in a chip input commits text, and only the next Enter makes the chip", async () => {
    const path = writeDocument(
      "knowledge.md",
      [
        "---",
        "id: 0123456789abcdef0123456789abcdef",
        "title: 題",
        'category: ""',
        "products: []",
        "tags: []",
        'source: ""',
        "created_at: 2024-05-01T10:00:00Z",
        "updated_at: 2024-05-01T10:00:00Z",
        "---",
        "",
        "本文\n",
      ].join("\n"),
    );
    const app = await start({ args: [path] });
    await waitFor(app, "return !!document.querySelector(\"input[aria-label='タグ']\");", "no tag input");
    const tags = await app.driver.findElement(byCss("input[aria-label='タグ']"));
    await tags.click();
    await composeJapanese(app, "toukyou");
    expect(await tags.getAttribute("value")).toBe("東京");
    expect(await app.driver.findElements(byCss(".chip-label"))).toHaveLength(0);
    await pressKeys("Return");
    await sleep(200);
    const chips = await app.driver.findElements(byCss(".chip-label"));
    expect(await Promise.all(chips.map((c) => c.getText()))).toEqual(["東京"]);
  });
});

describe("keys", () => {
  test("Ctrl+B, Ctrl+Shift+X, Ctrl+` and Ctrl+K toggle markup; Ctrl+I still selects the syntax node", async () => {
    const app = await start();
    await setText(app, "a word here", 4);
    await pressCtrl(app, "b");
    expect((await editorSnapshot(app)).doc).toBe("a **word** here");
    await pressCtrl(app, "b");
    expect((await editorSnapshot(app)).doc).toBe("a word here");
    await pressCtrl(app, "x", true);
    expect((await editorSnapshot(app)).doc).toBe("a ~~word~~ here");
    await pressCtrl(app, "z");
    expect((await editorSnapshot(app)).doc).toBe("a word here");
    await pressCtrl(app, "`");
    expect((await editorSnapshot(app)).doc).toBe("a `word` here");
    await pressCtrl(app, "z");
    await pressCtrl(app, "k");
    const linked = await editorSnapshot(app);
    expect(linked.doc).toBe("a [word]() here");
    expect(linked.head).toBe("a [word](".length);

    await setText(app, "# 見出し", 4);
    await pressCtrl(app, "i");
    expect(await selectionText(app)).not.toBe("");
  });

  test("Ctrl+G moves to the line asked for; a line that is not there is refused with a notice", async () => {
    const app = await start();
    await setText(app, "一\n二\n三\n四\n");
    const goTo = async (line: string) => {
      await pressCtrl(app, "g");
      const field = await app.driver.findElement(byCss(".velora-goto-line input"));
      await field.clear();
      await field.sendKeys(line, Key.ENTER);
      await waitFor(app, "return !document.querySelector('.velora-goto-line');", "the dialog stayed");
      return editorSnapshot(app);
    };
    const after = await goTo("3");
    expect(after.head).toBe("一\n二\n".length);
    expect(after.focused).toBe(true);

    expect((await goTo("99")).head).toBe("一\n二\n".length);
    const notice = await app.driver.executeScript<string>("return [...document.querySelectorAll('.notice-text')].map((n) => n.textContent).join(' ');");
    expect(notice).toContain("行番号 99 はありません（1〜5）");
  });

  test("Ctrl+O and Ctrl+Shift+N open the file and folder dialogs, Ctrl+N the new-file chooser", async () => {
    const app = await start();
    await pressCtrl(app, "o");
    await app.answerFileDialog(null);
    await pressCtrl(app, "n", true);
    await app.answerFileDialog(null);
    await inPage(app, "window.veloraEditor.focus();");
    await pressCtrl(app, "n");
    await waitFor(app, "return !!document.querySelector('.dialog-overlay [role=dialog]');", "no new-file chooser");
  });

  test("zoom keys and Ctrl+wheel change the body size within its limits and show it", async () => {
    const app = await start();
    const size = () => app.driver.executeScript<number>("return window.veloraStores.settings.getState().bodyFontPt;");
    const indicator = () =>
      app.driver.executeScript<string>("return document.querySelector('.zoom-indicator')?.textContent ?? '';");
    await pressCtrl(app, "=");
    // Straight away: the indicator is gone after a second and a half.
    const picture = app.driver.takeScreenshot();
    expect(await indicator()).toBe("文字サイズ 12 pt");
    expect(await app.driver.findElement(byCss(".zoom-indicator")).isDisplayed()).toBe(true);
    writeFileSync(join(screenshotDir, "zoom-indicator.png"), Buffer.from(await picture, "base64"));
    expect(await size()).toBe(12);
    await waitFor(
      app,
      "return getComputedStyle(window.veloraEditor.contentDOM).fontSize === '16px';",
      "the body did not grow to 12 pt (16px)",
    );
    await pressCtrl(app, "-");
    await pressCtrl(app, "-");
    expect(await size()).toBe(10);
    await pressCtrl(app, "0");
    expect(await size()).toBe(11);
    for (let i = 0; i < 10; i++) await pressCtrl(app, "=");
    expect(await size()).toBe(18);
    await pressCtrl(app, "0");

    // Ctrl held while the wheel turns up (button 4) over the editor.
    const main = await app.mainWindow();
    await focusWindow(main);
    await run("xdotool", ["mousemove", "--window", main, "600", "400", "keydown", "ctrl", "click", "4", "keyup", "ctrl"]);
    await waitFor(app, "return window.veloraStores.settings.getState().bodyFontPt === 12;", "Ctrl+wheel did not zoom");
  });
});

describe("counts in the status bar", () => {
  test("characters of the text without marks, with emoji, combining marks and kana, and the selection", async () => {
    const text = "# 見出し\n\n**絵文字** 👨‍👩‍👧 と 🇯🇵\nか\u3099 と e\u0301 と ｶﾞ\n";
    const path = writeDocument("counts.md", text);
    const app = await start({ args: [path] });
    const count = () =>
      app.driver.executeScript<string>("return document.querySelector('.statusbar-count')?.textContent ?? '';");
    // 見出し 3; "絵文字 👨‍👩‍👧 と 🇯🇵" 3+1+1+1+1+1+1 = 9; "が と é と ｶﾞ" 1+1+1+1+1+1+1+1+1 = 9
    await waitFor(app, "return !!document.querySelector('.statusbar-count');", "no count");
    expect(await count()).toBe("21 文字");
    await inPage(app, `const v = window.veloraEditor; v.focus(); v.dispatch({ selection: { anchor: 0, head: v.state.doc.line(1).to } }); ${NEXT_FRAME}`);
    expect(await count()).toBe("選択 3 / 21 文字");
    await app.screenshot("status-bar-counts");
    await inPage(app, `const v = window.veloraEditor; v.dispatch({ selection: { anchor: v.state.doc.length } }); ${NEXT_FRAME}`);
    await app.driver.actions().sendKeys("あい").perform();
    expect(await count()).toBe("23 文字");
  });
});
