// The workbench around the editor in the real program: explorer, resizer,
// outline, frontmatter panel, dialogs, sidebar shortcuts and what survives a
// restart. Folders are opened through the start-up file argument, which
// makes the file's folder the workspace without a native dialog.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Key, Origin, type WebElement } from "selenium-webdriver";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { type App, launchApp, makeTempDir, quitAll, sleep } from "./harness";
import { byCss, editorSnapshot, inPage, waitForEditor } from "./editor_page";

const KNOWLEDGE_ID = "0123456789abcdef0123456789abcdef";
const CREATED = "2024-05-01T10:00:00Z";
const KNOWLEDGE_BODY = "# ナレッジ本文\n\n手順を書きます。\n";

function notesText(): string {
  const filler = Array.from({ length: 14 }, (_, i) => `段落 ${i + 1}。本文の行です。\n`).join("\n");
  return `# 一章\n\n${filler}\n## 二節\n\n${filler}\n### 三項\n\n${filler}\n## 四節\n\n最後の段落。\n`;
}

let root: string;
let ws: string;

beforeAll(() => {
  root = makeTempDir("velora-e2e-wb-");
  ws = join(root, "ノート");
  mkdirSync(join(ws, "guides", "deep"), { recursive: true });
  writeFileSync(join(ws, "guides", "deep", "x.md"), "# x\n");
  writeFileSync(join(ws, "guides", "how.md"), "# how\n");
  writeFileSync(join(ws, "notes.md"), notesText());
  writeFileSync(join(ws, "skip.txt"), "not markdown\n");
});
afterAll(() => rmSync(root, { recursive: true, force: true }));
afterEach(quitAll);

// A fresh knowledge file for every test that writes it.
function writeKnowledge(): string {
  const path = join(ws, "knowledge.md");
  const block = [
    "---",
    `id: ${KNOWLEDGE_ID}`,
    "title: 古い題",
    'category: ""',
    "products: []",
    "tags: [既存]",
    'source: ""',
    `created_at: ${CREATED}`,
    `updated_at: ${CREATED}`,
    "---",
    "",
  ].join("\n");
  writeFileSync(path, block + KNOWLEDGE_BODY);
  return path;
}

// The web view writes its local storage to disk in batches; a program
// killed at once after a change may not have written it yet.
const letStorageSettle = () => sleep(1_500);

// The program writes caches into its data folder until it has quit.
async function removeDataDir(dataDir: string): Promise<void> {
  await quitAll();
  rmSync(dataDir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}

async function start(options: { file?: string; dataDir?: string } = {}): Promise<App> {
  const app = await launchApp({ args: options.file ? [options.file] : [], dataDir: options.dataDir });
  await waitForEditor(app);
  if (options.file) await waitFor(app, "return document.querySelectorAll('.tab').length === 1;", "the start-up file never opened");
  return app;
}

async function waitFor(app: App, script: string, message: string, ...args: unknown[]): Promise<void> {
  await app.driver.wait(() => app.driver.executeScript<boolean>(script, ...args), 10_000, message);
}

const texts = (app: App, css: string) =>
  app.driver.executeScript<string[]>(
    "return Array.from(document.querySelectorAll(arguments[0])).map((e) => e.textContent);",
    css,
  );

const rowByName = (app: App, name: string) =>
  app.driver.executeScript<WebElement>(
    `return Array.from(document.querySelectorAll('.file-tree-name'))
       .find((e) => e.textContent === arguments[0]).closest('.file-tree-row');`,
    name,
  );

const activeElementInfo = (app: App) =>
  app.driver.executeScript<{ inEditor: boolean; tag: string }>(
    `const a = document.activeElement;
     return { inEditor: !!(a && a.closest('.cm-editor')), tag: a ? a.tagName : '' };`,
  );

async function chord(app: App, ...keys: string[]): Promise<void> {
  const actions = app.driver.actions();
  const modifiers = keys.slice(0, -1);
  for (const m of modifiers) actions.keyDown(m);
  actions.sendKeys(keys[keys.length - 1]);
  for (const m of modifiers.reverse()) actions.keyUp(m);
  await actions.perform();
}

async function focusEditorAtEnd(app: App): Promise<void> {
  await app.driver.findElement(byCss(".cm-content")).click();
  await chord(app, Key.CONTROL, Key.END);
}

describe("explorer", () => {
  test("lists the folder, expands and collapses, opens a file on click and highlights it", async () => {
    const knowledge = writeKnowledge();
    const app = await start({ file: join(ws, "notes.md") });
    await waitFor(app, "return !!document.querySelector('.file-tree-row');", "the tree never appeared");

    expect(await texts(app, ".sidebar-root-name")).toEqual(["ノート"]);
    expect(await texts(app, ".file-tree-name")).toEqual(["guides", "deep", "how.md", "knowledge.md", "notes.md"]);
    expect(await texts(app, ".file-tree-row.active")).toEqual(["notes.md"]);

    await (await rowByName(app, "deep")).click();
    expect(await texts(app, ".file-tree-name")).toEqual(["guides", "deep", "x.md", "how.md", "knowledge.md", "notes.md"]);
    expect(await (await rowByName(app, "x.md")).getCssValue("padding-left")).toBe("36px");

    await (await rowByName(app, "guides")).click();
    expect(await texts(app, ".file-tree-name")).toEqual(["guides", "knowledge.md", "notes.md"]);

    await (await rowByName(app, "knowledge.md")).click();
    await waitFor(app, "return document.querySelectorAll('.tab').length === 2;", "no second tab");
    expect(await texts(app, ".file-tree-row.active")).toEqual(["knowledge.md"]);
    expect(await texts(app, ".statusbar-item:not(.statusbar-count)")).toEqual([knowledge, "UTF-8", "LF"]);
  });

  test("the resizer stops at 160 and 520, follows the pointer, and the width survives a restart", async () => {
    const dataDir = makeTempDir("velora-e2e-data-");
    try {
      let app = await start({ dataDir });
      const sidebarWidth = async () => (await app.driver.findElement(byCss(".sidebar-files")).getRect()).width;
      expect(await sidebarWidth()).toBe(248);
      const resizer = await app.driver.findElement(byCss(".sidebar-resizer"));
      const r = await resizer.getRect();
      const startX = Math.floor(r.x + r.width / 2);
      const y = Math.floor(r.y + r.height / 2);
      const moveTo = (x: number) => app.driver.actions().move({ origin: Origin.VIEWPORT, x, y }).perform();

      await app.driver.actions().move({ origin: Origin.VIEWPORT, x: startX, y }).press().perform();
      await moveTo(5);
      expect(await sidebarWidth()).toBe(160);
      await moveTo(1000);
      expect(await sidebarWidth()).toBe(520);
      // Back inside the range exactly where the pointer is, not 160 + travel.
      await moveTo(startX + 100);
      expect(Math.abs((await sidebarWidth()) - 348)).toBeLessThanOrEqual(1);
      await app.driver.actions().release().perform();
      const kept = await sidebarWidth();
      await moveTo(startX + 300);
      expect(await sidebarWidth()).toBe(kept);
      expect(await resizer.getAttribute("aria-valuenow")).toBe(String(kept));
      await letStorageSettle();
      await app.quit();

      app = await start({ dataDir });
      expect(await sidebarWidth()).toBe(kept);
    } finally {
      await removeDataDir(dataDir);
    }
  });
});

describe("outline", () => {
  test("jumps to a heading and follows the caret", async () => {
    const app = await start({ file: join(ws, "notes.md") });
    await waitFor(app, "return document.querySelectorAll('.outline-item').length === 4;", "no outline");
    expect(await texts(app, ".outline-text")).toEqual(["一章", "二節", "三項", "四節"]);
    expect(await texts(app, ".outline-level")).toEqual(["H1", "H2", "H3", "H2"]);

    const items = await app.driver.findElements(byCss(".outline-item"));
    await items[2].click();
    const snapshot = await editorSnapshot(app);
    expect(snapshot.head).toBe(snapshot.doc.indexOf("### 三項"));
    expect(snapshot.focused).toBe(true);
    expect(await texts(app, ".outline-item.active .outline-text")).toEqual(["三項"]);

    await chord(app, Key.CONTROL, Key.END);
    await waitFor(app, "return document.querySelector('.outline-item.active .outline-text')?.textContent === '四節';", "the active heading did not follow the caret");
    await chord(app, Key.CONTROL, Key.HOME);
    await waitFor(app, "return document.querySelector('.outline-item.active .outline-text')?.textContent === '一章';", "the active heading did not follow the caret");
  });
});

describe("frontmatter panel", () => {
  test("edits the fields and chips, marks the tab, and Ctrl+S writes the canonical block", async () => {
    const path = writeKnowledge();
    const app = await start({ file: path });
    await waitFor(app, "return !!document.querySelector('.fm-panel');", "no panel");
    expect(await texts(app, ".fm-bar-title")).toEqual(["古い題"]);

    const title = await app.driver.findElement(byCss("#fm-title"));
    await title.click();
    await chord(app, Key.CONTROL, "a");
    await title.sendKeys("新しい題");
    await app.driver.findElement(byCss("#fm-category")).sendKeys("運用");

    const products = await app.driver.findElement(byCss("input[aria-label='製品']"));
    await products.sendKeys("製品A", Key.ENTER, "製品B", ",");
    const tags = await app.driver.findElement(byCss("input[aria-label='タグ']"));
    await tags.sendKeys("t1", Key.ENTER, "t2", Key.ENTER, Key.BACK_SPACE);

    expect(await texts(app, ".chip-label")).toEqual(["製品A", "製品B", "既存", "t1"]);
    expect(await texts(app, ".tab-name")).toEqual(["● knowledge.md"]);
    expect(await texts(app, ".toolbar-doc")).toEqual(["● knowledge.md"]);

    await chord(app, Key.CONTROL, "s");
    await waitFor(app, "return document.querySelector('.tab-name').textContent === 'knowledge.md';", "the save never finished");
    const written = readFileSync(path, "utf8");
    const stamp = /\nupdated_at: (\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)\n/.exec(written)?.[1];
    expect(stamp).toBeDefined();
    const block = [
      "---",
      `id: ${KNOWLEDGE_ID}`,
      "title: 新しい題",
      "category: 運用",
      "products: [製品A, 製品B]",
      "tags: [既存, t1]",
      'source: ""',
      `created_at: ${CREATED}`,
      `updated_at: ${stamp}`,
      "---",
      "",
    ].join("\n");
    expect(written).toBe(block + KNOWLEDGE_BODY);
  });
});

describe("dialogs", () => {
  test("Escape closes the settings dialog and gives the focus back to the editor", async () => {
    const app = await start();
    await focusEditorAtEnd(app);
    await app.driver.findElement(byCss("button[aria-label='設定']")).click();
    const dialog = await app.driver.findElement(byCss("[role='dialog'].settings-dialog"));
    expect(await app.driver.executeScript("return document.activeElement.type;")).toBe("range");
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await app.driver.wait(async () => !(await dialog.isDisplayed().catch(() => false)), 5_000);
    expect((await activeElementInfo(app)).inEditor).toBe(true);
  });

  test("Escape does nothing in the unsaved-changes confirmation", async () => {
    const app = await start({ file: join(ws, "notes.md") });
    await focusEditorAtEnd(app);
    await app.driver.actions().sendKeys("追記").perform();
    await chord(app, Key.CONTROL, "w");
    await app.driver.findElement(byCss("[role='dialog'][aria-label='未保存の変更があります']"));
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await sleep(200);
    expect(await app.driver.findElements(byCss(".dialog-overlay"))).toHaveLength(1);
    expect((await activeElementInfo(app)).inEditor).toBe(true);
    await app.driver.findElement(byCss(".dialog-btn.ghost")).click();
    expect(await app.driver.findElements(byCss(".dialog-overlay"))).toHaveLength(0);
    expect(await texts(app, ".tab-name")).toEqual(["● notes.md"]);
  });

  test("the settings are kept across a restart", async () => {
    const dataDir = makeTempDir("velora-e2e-data-");
    try {
      let app = await start({ dataDir });
      await app.driver.findElement(byCss("button[aria-label='設定']")).click();
      // The slider has the focus when the dialog opens.
      await app.driver.actions().sendKeys(Key.ARROW_RIGHT).perform();
      expect(await texts(app, ".settings-value")).toEqual(["11.5 pt"]);
      // The Noto CJK fonts set-up installs give the serif choice its faces.
      await app.driver.findElement(byCss(".settings-select option[value='mincho']")).click();
      const checks = await app.driver.findElements(byCss(".settings-row-check"));
      await checks[0].click();
      await checks[1].click();
      await checks[2].click();
      await app.driver.findElement(byCss(".settings-dialog .dialog-btn.primary")).click();
      await letStorageSettle();
      await app.quit();

      app = await start({ dataDir });
      const stored = await inPage<Record<string, unknown>>(
        app,
        `const s = window.veloraStores.settings.getState();
         return { pt: s.bodyFontPt, font: s.fontId, marks: s.showMarkdownMarks, caret: s.highlightActiveLine,
                  remote: s.loadRemoteImages, fsBody: document.documentElement.style.getPropertyValue('--fs-body') };`,
      );
      expect(stored).toEqual({ pt: 11.5, font: "mincho", marks: true, caret: false, remote: false, fsBody: "15.33px" });
      await app.driver.findElement(byCss("button[aria-label='設定']")).click();
      expect(await texts(app, ".settings-value")).toEqual(["11.5 pt"]);
      const boxes = await app.driver.findElements(byCss(".settings-row-check input"));
      expect(await Promise.all(boxes.map((b) => b.isSelected()))).toEqual([true, false, false]);
    } finally {
      await removeDataDir(dataDir);
    }
  });
});

describe("sidebar shortcuts", () => {
  test("Ctrl+Shift+E and Ctrl+Shift+O toggle the sidebars, kept across a restart; the theme is not", async () => {
    const dataDir = makeTempDir("velora-e2e-data-");
    const count = (app: App, css: string) => app.driver.findElements(byCss(css)).then((e) => e.length);
    try {
      let app = await start({ dataDir });
      await focusEditorAtEnd(app);
      await chord(app, Key.CONTROL, Key.SHIFT, "e");
      await chord(app, Key.CONTROL, Key.SHIFT, "o");
      expect([await count(app, ".sidebar-files"), await count(app, ".sidebar-outline")]).toEqual([0, 0]);
      const toggles = await app.driver.findElements(byCss(".toolbar-btn[aria-pressed]"));
      expect(await Promise.all(toggles.map((t) => t.getAttribute("aria-pressed")))).toEqual(["false", "false"]);
      await app.driver.findElement(byCss("button[aria-label='テーマ切替']")).click();
      expect(await app.driver.executeScript("return document.documentElement.dataset.theme;")).toBe("dark");
      await letStorageSettle();
      await app.quit();

      app = await start({ dataDir });
      expect([await count(app, ".sidebar-files"), await count(app, ".sidebar-outline")]).toEqual([0, 0]);
      expect(await app.driver.executeScript("return document.documentElement.dataset.theme;")).toBe("light");
      await chord(app, Key.CONTROL, Key.SHIFT, "e");
      expect(await count(app, ".sidebar-files")).toBe(1);
    } finally {
      await removeDataDir(dataDir);
    }
  });
});

describe("component looks", () => {
  const box = (app: App, css: string) =>
    app.driver.executeScript<{ w: number; h: number; opacity: string; bg: string } | null>(
      `const e = document.querySelector(arguments[0]);
       if (!e) return null;
       const r = e.getBoundingClientRect(); const s = getComputedStyle(e);
       return { w: r.width, h: r.height, opacity: s.opacity, bg: s.backgroundColor };`,
      css,
    );

  test("bars, rows and dialogs have their sizes; many tabs scroll sideways", async () => {
    const app = await start({ file: join(ws, "notes.md") });
    expect(await box(app, ".toolbar")).toMatchObject({ h: 46 });
    expect(await box(app, ".toolbar-btn")).toMatchObject({ w: 34, h: 34 });
    expect(await box(app, ".toolbar-btn[aria-label='名前を付けて保存']")).toMatchObject({ opacity: "1" });
    expect(await box(app, ".statusbar")).toMatchObject({ h: 26 });
    expect(await box(app, ".file-tree-row")).toMatchObject({ h: 26 });
    expect(await box(app, ".sidebar-outline")).toMatchObject({ w: 228 });

    // Hovering a disabled button leaves it at 40 % and unhighlighted.
    await app.driver.actions().move({ origin: await app.driver.findElement(byCss(".toolbar-btn[aria-label='保存']")) }).perform();
    expect(await box(app, ".toolbar-btn[aria-label='保存']")).toMatchObject({ opacity: "0.4", bg: "rgba(0, 0, 0, 0)" });

    // Twenty tabs, long and short names: the bar keeps its height and scrolls.
    await inPage(
      app,
      `const tabs = window.veloraStores.tabs; const first = tabs.getState().openTabs[0];
       const names = Array.from({ length: 20 }, (_, i) => i % 2 ? "a.md" : "とても長い名前のファイル".repeat(3) + i + ".md");
       tabs.setState({ openTabs: [first, ...names.map((n, i) => ({ ...first, id: "t" + i, displayName: n, path: "/x/" + n }))] });
       await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`,
    );
    const bar = await app.driver.executeScript<{ h: number; scrolls: boolean; widths: number[] }>(
      `const b = document.querySelector('.tabbar');
       return { h: b.getBoundingClientRect().height, scrolls: b.scrollWidth > b.clientWidth,
                widths: Array.from(b.querySelectorAll('.tab')).map((t) => t.getBoundingClientRect().width) };`,
    );
    expect(bar.h).toBe(38);
    expect(bar.scrolls).toBe(true);
    expect(Math.min(...bar.widths)).toBeGreaterThanOrEqual(80);
    expect(Math.max(...bar.widths)).toBeLessThanOrEqual(200);

    for (const [button, css, width] of [
      ["新規作成", ".new-file-dialog", 560],
      ["設定", ".settings-dialog", 480],
      ["ヘルプを開く", ".help-dialog", 420],
    ] as const) {
      await app.driver.findElement(byCss(`button[aria-label='${button}']`)).click();
      expect(await box(app, css)).toMatchObject({ w: width });
      await app.driver.findElement(byCss(`${css} .dialog-actions .dialog-btn`)).click();
    }
  });

  test("a danger button in the dark theme has its soft background on hover", async () => {
    const app = await start({ file: join(ws, "notes.md") });
    await focusEditorAtEnd(app);
    await app.driver.actions().sendKeys("追記").perform();
    await chord(app, Key.CONTROL, "w");
    await inPage(app, "window.veloraStores.layout.setState({ theme: 'dark' });");
    const danger = await app.driver.findElement(byCss(".dialog-btn.danger"));
    await app.driver.actions().move({ origin: danger }).perform();
    expect(await box(app, ".dialog-btn.danger")).toMatchObject({ bg: "rgb(58, 37, 38)" });
  });
});

describe("screenshots", () => {
  // Every view in both themes, for looking at (build/screenshots/).
  async function bothThemes(app: App, name: string): Promise<void> {
    for (const theme of ["light", "dark"]) {
      await inPage(app, `window.veloraStores.layout.setState({ theme: arguments[0] }); ${"await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));"}`, theme);
      await app.screenshot(`workbench-${name}-${theme}`);
    }
    await inPage(app, "window.veloraStores.layout.setState({ theme: 'light' });");
  }

  const openDialog = async (app: App, button: string) =>
    app.driver.findElement(byCss(`button[aria-label='${button}']`)).click();

  test("the window with its sidebars, the frontmatter panel and each dialog", async () => {
    const path = writeKnowledge();
    const app = await start({ file: join(ws, "notes.md") });

    // The sample document with the workspace still listed: close the only tab.
    await focusEditorAtEnd(app);
    await chord(app, Key.CONTROL, "w");
    await waitFor(app, "return document.querySelectorAll('.tab').length === 0;", "the tab did not close");
    await bothThemes(app, "sample");

    await (await rowByName(app, "knowledge.md")).click();
    await waitFor(app, "return !!document.querySelector('.fm-panel');", "no panel");
    const products = await app.driver.findElement(byCss("input[aria-label='製品']"));
    await products.sendKeys("Velora MD", Key.ENTER, "エディタ", Key.ENTER);
    await app.driver.findElement(byCss("#fm-category")).sendKeys("手順書");
    await (await rowByName(app, "notes.md")).click();
    await waitFor(app, "return document.querySelectorAll('.tab').length === 2;", "no second tab");
    await app.driver.findElement(byCss(".tab-label")).click();
    await waitFor(app, "return !!document.querySelector('.fm-panel');", "no panel");
    await bothThemes(app, "knowledge");

    await openDialog(app, "新規作成");
    await bothThemes(app, "dialog-new-file");
    await app.driver.findElement(byCss(".new-file-dialog .dialog-btn.ghost")).click();

    await openDialog(app, "設定");
    await bothThemes(app, "dialog-settings");
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();

    await openDialog(app, "ヘルプを開く");
    await bothThemes(app, "dialog-help");
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();

    await chord(app, Key.CONTROL, "w");
    await app.driver.findElement(byCss("[role='dialog'][aria-label='未保存の変更があります']"));
    await bothThemes(app, "dialog-confirm");
    await app.driver.findElement(byCss(".dialog-btn.ghost")).click();
    expect(path).toBeTruthy();
  });
});
