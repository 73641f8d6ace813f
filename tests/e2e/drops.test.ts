// Files and folders dropped on the window, with a real X drag from another
// program: Markdown files open as tabs, a folder becomes the workspace,
// other files are named in a notice, and the page itself never navigates.
// Opened and saved files reach the desktop's recent list, and the native
// dialogs start where the user works. Text dragged inside the editor still
// moves.
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { buildDragSource, dropFiles, windowCentre, windowOrigin } from "./drag_source";
import { editorSnapshot, inPage, NEXT_FRAME, waitForEditor } from "./editor_page";
import { tabs, waitForTabCount, waitUntil, workspaceRoot } from "./documents_page";
import { type App, launchApp, makeTempDir, quitAll, sleep } from "./harness";
import { focusWindow, pasteText, pressKeys } from "./x11";

const run = promisify(execFile);

let folder: string;
let dragSource: string;

beforeAll(async () => {
  folder = makeTempDir("velora-e2e-drops-");
  dragSource = await buildDragSource(folder);
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));
afterEach(quitAll);

function writeNote(relativePath: string, text: string): string {
  const path = join(folder, relativePath);
  mkdirSync(join(path, ".."), { recursive: true });
  writeFileSync(path, text);
  return path;
}

// A mark the page would lose if the drop made it navigate or reload.
async function markPage(app: App): Promise<void> {
  await app.driver.executeScript("window.__dropTestMark = 'still here';");
}

async function pageKeptItsMark(app: App): Promise<void> {
  expect(await app.driver.executeScript("return window.__dropTestMark;")).toBe("still here");
  expect(await app.driver.getCurrentUrl()).toBe("velora://app/");
}

async function dropOnWindow(app: App, paths: string[], extraUris: string[] = []): Promise<boolean> {
  return dropFiles(dragSource, await windowCentre(await app.mainWindow()), paths, extraUris);
}

describe("a drop on the window", () => {
  test("Markdown files open as tabs, other files are named in a notice, a web link opens nothing", async () => {
    const first = writeNote("notes/first note.md", "# first\n");
    const second = writeNote("notes/メモ.md", "# second\n");
    const text = writeNote("notes/plain.txt", "text\n");
    const app = await launchApp();
    await markPage(app);

    expect(await dropOnWindow(app, [first, second, text], ["https://example.com/page.md"])).toBe(true);
    await waitForTabCount(app, 2);
    expect((await tabs(app)).map((t) => t.name)).toEqual(["first note.md", "メモ.md"]);
    await waitUntil(
      app,
      "return document.body.innerText.includes('開けませんでした: plain.txt（Markdown ファイルではありません）');",
      "the text file was never named in a notice",
    );
    await app.waitForLog("dropped address names no local file: https://example.com/page.md");
    await pageKeptItsMark(app);
    await app.screenshot("drop-files");

    // The files the user opened are on the desktop's recent list.
    const recent = join(app.dataDir, "recently-used.xbel");
    await app.driver.wait(
      () => existsSync(recent) && readFileSync(recent, "utf8").includes(pathToFileURL(second).href),
      10_000,
      "the dropped file never reached recently-used.xbel",
    );
    expect(readFileSync(recent, "utf8")).toContain(pathToFileURL(first).href);
  });

  test("a folder becomes the workspace", async () => {
    writeNote("project/readme.md", "# project\n");
    writeNote("project/docs/guide.md", "# guide\n");
    const app = await launchApp();
    await markPage(app);

    expect(await dropOnWindow(app, [join(folder, "project")])).toBe(true);
    await app.driver.wait(async () => (await workspaceRoot(app)) === join(folder, "project"), 10_000, "no workspace");
    await waitUntil(
      app,
      "return document.body.innerText.includes('readme.md') && document.body.innerText.includes('docs');",
      "the folder's files never showed in the explorer",
    );
    expect(await tabs(app)).toEqual([]);
    await pageKeptItsMark(app);
    await app.screenshot("drop-folder");
  });
});

describe("inside the editor", () => {
  // Skipped: under Xvfb the press and motion xdotool sends never start the
  // web view's own drag of the selection (the press starts a new selection
  // instead), so this cannot show the move yet.
  test.skip("dragging selected text still moves it", async () => {
    const path = writeNote("drag-inside.md", "alpha beta gamma\n");
    const app = await launchApp({ args: [path] });
    await waitForEditor(app);
    // Window coordinates of the selected word's middle and of the line's end.
    const points = await inPage<{ from: { x: number; y: number }; to: { x: number; y: number } }>(
      app,
      `const v = window.veloraEditor;
       v.focus();
       v.dispatch({ selection: { anchor: 0, head: 5 } });
       ${NEXT_FRAME}
       const word = v.coordsAtPos(2);
       const end = v.coordsAtPos(16);
       return { from: { x: word.left, y: (word.top + word.bottom) / 2 }, to: { x: end.right + 2, y: (end.top + end.bottom) / 2 } };`,
    );
    const origin = await windowOrigin(await app.mainWindow());
    const at = (p: { x: number; y: number }) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))];
    await run("xdotool", ["mousemove", ...at(points.from)]);
    await sleep(300);
    await run("xdotool", ["mousedown", "1"]);
    // The web process must see the press before the motion that starts the drag.
    await sleep(500);
    for (let step = 1; step <= 10; step++) {
      const share = step / 10;
      await run("xdotool", ["mousemove", ...at({ x: points.from.x + (points.to.x - points.from.x) * share, y: points.from.y })]);
      await sleep(40);
    }
    await sleep(200);
    await app.screenshotDisplay("drag-inside-editor").catch(() => undefined);
    await run("xdotool", ["mouseup", "1"]);
    await app.driver.wait(
      async () => (await editorSnapshot(app)).doc === " beta gammaalpha\n",
      10_000,
      "the dragged word never moved",
    );
  });
});

describe("the recent list", () => {
  test("a file saved under a new name joins it", async () => {
    const app = await launchApp();
    const path = join(folder, "saved.md");
    const outcome = await app.invoke("save_file", { path, content: "# saved\n" });
    expect(outcome).toMatchObject({ ok: true, value: { status: "saved" } });
    const recent = join(app.dataDir, "recently-used.xbel");
    await app.driver.wait(
      () => existsSync(recent) && readFileSync(recent, "utf8").includes(pathToFileURL(path).href),
      10_000,
      "the saved file never reached recently-used.xbel",
    );
  });
});

describe("the native dialogs start where the user works", () => {
  async function typeIntoDialog(app: App, keys: () => Promise<void>): Promise<void> {
    const dialog = await app.dialogWindow();
    await sleep(300);
    await focusWindow(dialog);
    await keys();
  }

  test("save proposes the name in the workspace; open takes a name there; the folder dialog a typed path", async () => {
    const work = join(folder, "work");
    const document = writeNote("work/a.md", "# a\n");
    const elsewhere = join(folder, "project");
    mkdirSync(elsewhere, { recursive: true });
    const app = await launchApp();
    const place = { workspacePath: work, documentPath: document };

    // Enter alone accepts the proposed name in the starting folder.
    const saved = app.invoke("plugin:dialog|save", { options: { title: "名前を付けて保存", defaultPath: "新しいメモ.md", ...place } });
    await typeIntoDialog(app, async () => {
      await app.screenshotDisplay("dialog-save-start").catch(() => undefined);
      await pressKeys("Return");
    });
    expect(await saved).toEqual({ ok: true, value: join(work, "新しいメモ.md") });

    // A bare name typed in the open dialog is looked for in the workspace.
    const opened = app.invoke("plugin:dialog|open", { options: { title: "ファイルを開く", ...place } });
    await typeIntoDialog(app, async () => {
      await pressKeys("ctrl+l");
      await pasteText("a.md");
      await pressKeys("Return");
    });
    expect(await opened).toEqual({ ok: true, value: document });

    // The location field completes a typed folder inline with its only
    // sub-folder, selected; Delete takes the completion back, as a user would.
    writeNote("project/docs/guide.md", "# guide\n");
    const chosen = app.invoke("plugin:dialog|open", { options: { title: "フォルダを開く", directory: true, ...place } });
    await typeIntoDialog(app, async () => {
      await pressKeys("ctrl+l");
      await pressKeys("ctrl+a");
      await pasteText(elsewhere);
      await sleep(800);
      await pressKeys("Delete");
      await pressKeys("Return");
    });
    expect(await chosen).toEqual({ ok: true, value: elsewhere });
  });
});
