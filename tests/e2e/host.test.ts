// The host as the page and the user meet it: the window, the compiled-in
// page, the bridge, the start-up file, storage across restarts, closing,
// links and the developer log.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { By } from "selenium-webdriver";
import { launchApp, makeTempDir, quitAll, sleep, type App } from "./harness";
import { windowGeometry, windowName } from "./x11";

afterEach(quitAll);

let files: string;
beforeAll(() => {
  files = mkdtempSync(join(tmpdir(), "velora-e2e-files-"));
});
afterAll(() => rmSync(files, { recursive: true, force: true }));

describe("the main window", () => {
  test("opens at 1100×720 titled Velora MD and cannot be made smaller than 720×480", async () => {
    const app = await launchApp();
    const id = await app.mainWindow();
    expect(await windowName(id)).toBe("Velora MD");
    expect(await windowGeometry(id)).toEqual({ width: 1100, height: 720 });
    const window = app.driver.manage().window();
    expect(await window.getRect()).toMatchObject({ width: 1100, height: 720 });
    expect(await app.driver.executeScript("return [innerWidth, innerHeight]")).toEqual([1100, 720]);

    await window.setRect({ width: 500, height: 300 });
    await sleep(300);
    expect(await window.getRect()).toMatchObject({ width: 720, height: 480 });
    expect(await windowGeometry(id)).toEqual({ width: 720, height: 480 });

    await window.setRect({ width: 900, height: 600 });
    await sleep(300);
    expect(await windowGeometry(id)).toEqual({ width: 900, height: 600 });
    await app.screenshotDisplay("host-window-900x600");
  });
});

describe("the compiled-in page", () => {
  test("is served from the app scheme, with its script, style sheets and picture", async () => {
    const app = await launchApp();
    const page = await app.driver.executeScript<Record<string, unknown>>(`
      const sheets = [...document.querySelectorAll('link[rel="stylesheet"]')];
      return {
        href: location.href,
        origin: location.origin,
        contentType: document.contentType,
        charset: document.characterSet,
        lang: document.documentElement.lang,
        root: document.getElementById("root") !== null,
        scripts: [...document.scripts].map((s) => s.src),
        sheetsLoaded: sheets.every((link) => link.sheet !== null && link.sheet.cssRules.length > 0),
        foreign: performance.getEntriesByType("resource").map((e) => e.name).filter((n) => !n.startsWith("velora://app/")),
      };`);
    expect(page).toMatchObject({
      href: "velora://app/",
      origin: "velora://app",
      contentType: "text/html",
      charset: "UTF-8",
      lang: "ja",
      root: true,
      sheetsLoaded: true,
      foreign: [],
    });
    expect(page.scripts).toEqual([expect.stringMatching(/^velora:\/\/app\/assets\/index-[\w-]+\.js$/)]);
    await app.screenshot("host-page");
  });

  test("answers fetches with the right content types and 404 for unknown paths", async () => {
    const app = await launchApp();
    const responses = await app.driver.executeAsyncScript<unknown[]>(`
      const done = arguments[arguments.length - 1];
      const describe = async (path) => {
        const response = await fetch(path);
        const body = await response.text();
        return { path, status: response.status, type: response.headers.get("content-type"), start: body.slice(0, 80) };
      };
      Promise.all(["/sample.svg", "/", "/index.html", "/no-such-file.js"].map(describe)).then(done, (e) => done(String(e)));`);
    expect(responses).toEqual([
      { path: "/sample.svg", status: 200, type: "image/svg+xml", start: expect.stringContaining("<svg") },
      { path: "/", status: 200, type: expect.stringMatching(/^text\/html/), start: expect.stringMatching(/^<!doctype html>/i) },
      { path: "/index.html", status: 200, type: expect.stringMatching(/^text\/html/), start: expect.stringMatching(/^<!doctype html>/i) },
      { path: "/no-such-file.js", status: 404, type: expect.stringMatching(/^text\/plain/), start: "not found: /no-such-file.js" },
    ]);
  });
});

describe("the bridge", () => {
  test("rejects host errors with their plain text and refuses other commands", async () => {
    const app = await launchApp();
    const missing = join(files, "存在しない", "x.md");
    expect(await app.invoke("read_file", { path: missing })).toEqual({
      ok: false,
      error: `path not found: ${missing}`,
      errorType: "string",
    });
    for (const command of ["plugin:dialog|message", "plugin:dialog|ask", "plugin:dialog|confirm", "plugin:shell|open"]) {
      const outcome = await app.invoke(command, { message: "x", path: "https://example.com/" });
      expect(outcome, command).toEqual({ ok: false, error: `command not allowed: ${command}`, errorType: "string" });
    }
    // Malformed envelopes never reach a command.
    expect(await app.postRaw({ command: 42, args: {} })).toMatchObject({ ok: false });
    expect(await app.postRaw("read_file")).toMatchObject({ ok: false });
    expect(await app.postRaw({ command: "write_file", args: [join(files, "never.md"), "x"] })).toMatchObject({ ok: false });
  });

  test("writes and reads Japanese, emoji and CRLF text", async () => {
    const app = await launchApp();
    const path = join(files, "日本語 メモ.md");
    const text = "# 見出し\r\n本文 😀🎌 \"引用\" \\ </script>\r\n最後の行";
    expect(await app.invoke("write_file", { path, content: text })).toEqual({ ok: true, value: null });
    expect(readFileSync(path, "utf8")).toBe(text);
    expect(await app.invoke("read_file", { path })).toEqual({
      ok: true,
      value: { content: text.replaceAll("\r\n", "\n"), encoding: "utf-8", eol: "crlf" },
    });
  });

  test("hands the Markdown file named on the command line to the page exactly once", async () => {
    const path = join(files, "起動時.md");
    const marker = "起動引数で開いた文書 7f3a";
    writeFileSync(path, `# ${marker}\n`);
    const app = await launchApp({ args: [path] });
    const first = await app.invoke("take_startup_open_path");
    const second = await app.invoke("take_startup_open_path");
    expect(second).toEqual({ ok: true, value: null });
    if (first.ok && first.value === null) {
      // The page took it at start-up itself: then it shows the document.
      await app.driver.wait(async () => (await app.driver.findElement(By.css("body")).getText()).includes(marker), 10_000);
    } else {
      expect(first).toEqual({ ok: true, value: path });
    }
  });
});

describe("storage", () => {
  test("localStorage survives a restart with the same data folder", async () => {
    const dataDir = makeTempDir();
    try {
      const first = await launchApp({ dataDir });
      await first.driver.executeScript("localStorage.setItem('velora-e2e-probe', '残る値')");
      await first.quit();
      const second = await launchApp({ dataDir });
      expect(await second.driver.executeScript("return localStorage.getItem('velora-e2e-probe')")).toBe("残る値");
      await second.quit();
      const fresh = await launchApp();
      expect(await fresh.driver.executeScript("return localStorage.getItem('velora-e2e-probe')")).toBeNull();
    } finally {
      rmSync(dataDir, { recursive: true, force: true });
    }
  });
});

describe("closing the window", () => {
  // Pins the page's answer: the workbench binds its own handler and may bind
  // it again at any time; a fixed accessor keeps this one in place.
  async function setCloseAnswer(app: App, body: string | null): Promise<void> {
    const handler = body === null ? "undefined" : `() => { window.__closeQuestions += 1; ${body} }`;
    await app.driver.executeScript(`window.__closeQuestions = 0;
      const handler = ${handler};
      Object.defineProperty(window, "__veloraCloseRequested", { configurable: false, get: () => handler, set: () => {} });`);
  }

  test("asks the page; false keeps the window open until the page calls window.close()", async () => {
    const app = await launchApp();
    await setCloseAnswer(app, "return false;");
    await app.requestClose();
    await sleep(2_500); // longer than the host waits for an answer
    expect(await app.programRunning()).toBe(true);
    expect(await app.driver.executeScript("return window.__closeQuestions")).toBe(1);

    // With history entries of its own WebKit would ignore a script's close.
    await app.driver.executeScript("history.pushState({}, '', '#moved'); setTimeout(() => window.close(), 200);");
    await app.waitForExit();
  });

  test.each([
    ["the page agrees", "return true;"],
    ["the page's handler throws", "throw new Error('broken');"],
    ["the page never answers", "return new Promise(() => {});"],
  ])("closes when %s", async (_, body) => {
    const app = await launchApp();
    await setCloseAnswer(app, body);
    await app.requestClose();
    await app.waitForExit(6_000);
  });

  test("closes at once when the web process has died", async () => {
    const app = await launchApp();
    await setCloseAnswer(app, "return false;");
    execFileSync("pkill", ["-KILL", "-g", String(app.processGroup), "-x", "WebKitWebProces"]);
    await app.waitForLog("[host] web process crashed");
    await app.requestClose();
    await app.waitForExit(3_000);
  });

  test("closes at once when the page has no close handler", async () => {
    const app = await launchApp();
    await setCloseAnswer(app, null);
    await app.requestClose();
    await app.waitForExit(3_000);
  });
});

describe("links", () => {
  test("a clicked web link is not followed in the view, and not opened under automation", async () => {
    const app = await launchApp();
    await app.driver.executeScript(`
      const link = document.createElement("a");
      link.id = "e2e-link"; link.href = "https://example.com/"; link.textContent = "外部リンク";
      link.style.cssText = "position:fixed;top:10px;left:10px;z-index:99999;background:yellow;font-size:24px";
      document.body.appendChild(link);`);
    await app.driver.findElement(By.id("e2e-link")).click();
    await app.waitForLog("[host] external link not opened under automation: https://example.com/");

    await app.driver.executeScript("location.href = 'https://example.org/'; window.open('https://example.net/');");
    await sleep(500);
    expect(await app.driver.executeScript("return location.href")).toBe("velora://app/");
    expect(app.log()).not.toContain("example.org");
    expect(app.log()).not.toContain("example.net");
  });
});

describe("the developer log", () => {
  test("receives the page's console errors and warnings", async () => {
    const app = await launchApp();
    await app.driver.executeScript("console.error('保存に失敗:', 'io error: disk full'); console.warn('注意', { n: 1 });");
    await app.waitForLog("[page error] 保存に失敗: io error: disk full");
    await app.waitForLog('[page warning] 注意 {"n":1}');
  });
});

describe("native file dialogs", () => {
  test("open answers the typed path, Escape answers null", async () => {
    const app = await launchApp();
    const path = join(files, "選ぶ ファイル.md");
    writeFileSync(path, "x\n");
    const chosen = app.invoke("plugin:dialog|open", {
      options: { title: "ファイルを開く", multiple: false, directory: false, filters: [{ name: "Markdown", extensions: ["md"] }] },
    });
    await app.answerFileDialog(path);
    expect(await chosen).toEqual({ ok: true, value: path });

    const cancelled = app.invoke("plugin:dialog|save", { options: { title: "名前を付けて保存", defaultPath: "無題.md" } });
    await app.answerFileDialog(null);
    expect(await cancelled).toEqual({ ok: true, value: null });
  });
});
