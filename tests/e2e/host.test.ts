// The host as the page and the user meet it: the window, the compiled-in
// page, the bridge, the start-up file, storage across restarts, closing,
// links, the developer log, the locked page and bridge, and commands that
// run off the user-interface thread.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { By } from "selenium-webdriver";
import {
  caretToEnd,
  clickDialogButton,
  dialog,
  editorText,
  typeKeys,
  waitForDialog,
  waitForTabCount,
} from "./documents_page";
import { scrollToText, waitForEditor } from "./editor_page";
import { launchApp, makeTempDir, quitAll, sleep, type App } from "./harness";
import { clickAt, focusWindow, pressKeys, programWindows, windowGeometry, windowName } from "./x11";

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
    // The record may say more about the file (its stamp); these three are the text.
    expect(await app.invoke("read_file", { path })).toMatchObject({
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
  ])("closes when %s", async (_, body) => {
    const app = await launchApp();
    await setCloseAnswer(app, body);
    await app.requestClose();
    await app.waitForExit(6_000);
  });

  test("a page that does not answer in time: the user is asked; 待つ keeps the window, 閉じる closes it", async () => {
    const app = await launchApp();
    // A busy page: the answer stays pending. The promise is kept reachable,
    // as a page waiting on its own dialog keeps it; one nobody references is
    // collected, and WebKit then reports the call as failed.
    await setCloseAnswer(app, "window.__pendingAnswer = new Promise(() => {}); return window.__pendingAnswer;");
    await app.requestClose();
    const question = await app.dialogWindow(15_000); // 2 s of waiting, then the dialog: slower on a busy machine
    await app.waitForLog("[host] the page did not answer the close request in time; asking the user");
    expect(await windowName(question)).toBe("Velora MD が応答していません");
    await sleep(300); // mapped and drawn
    await app.screenshotDisplay("host-close-not-responding");

    await focusWindow(question);
    await pressKeys("Return"); // the default answer: 待つ
    await app.waitForLog("[host] the user chose to wait");
    await sleep(500);
    expect(await app.programRunning()).toBe(true);
    expect(await programWindows()).toEqual([await app.mainWindow()]);

    // Asked again at once: the page is known to be late.
    await app.requestClose();
    const again = await app.dialogWindow(3_000);
    await focusWindow(again);
    await pressKeys("Tab", "Return"); // 閉じる
    await app.waitForLog("[host] the user chose to close");
    await app.waitForExit(5_000);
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

describe("the page cannot be lost", () => {
  test("the context menu offers editing only: no reload, back, forward or stop", async () => {
    const app = await launchApp();
    await waitForEditor(app);
    const main = await app.mainWindow();
    const line = await app.driver.executeScript<{ x: number; y: number }>(`
      const box = document.querySelector(".cm-line").getBoundingClientRect();
      return { x: Math.round(box.left + 20), y: Math.round(box.top + box.height / 2) };`);
    await clickAt(main, line.x, line.y, 3);
    const inEditor = await app.waitForLog(/\[host\] context menu: .*copy.*\n/);
    await sleep(300);
    await app.screenshotDisplay("host-context-menu-editor");
    await pressKeys("Escape");
    // A blank spot of the status bar: the engine's menu there is back,
    // forward, stop and reload, and none of it is shown.
    await clickAt(main, 600, 712, 3);
    const blank = await app.waitForLog("[host] context menu: (none)");
    expect(blank).toMatch(/context menu: \(none\); removed: .*reload/);

    const offered = [...(inEditor + blank).matchAll(/\[host\] context menu: (.*); removed/g)].map((m) => m[1]);
    for (const menu of offered) expect(menu).not.toMatch(/reload|go-back|go-forward|stop|inspect/);
  });

  test("no key reloads the page", async () => {
    const app = await launchApp();
    await waitForEditor(app);
    await app.driver.executeScript("window.__sameDocument = true;");
    await focusWindow(await app.mainWindow());
    for (const keys of ["F5", "ctrl+r", "ctrl+shift+r", "shift+F5", "ctrl+F5"]) {
      await pressKeys(keys);
      await sleep(500);
      expect(await app.driver.executeScript("return window.__sameDocument === true"), keys).toBe(true);
    }
    expect(app.log()).not.toContain("leaving the page");
  });

  // Without unsaved work the page agrees and the reload goes ahead (see "an
  // answer whose page has gone away" below).
  test("a reload asks the page first: with unsaved work the page asks the user and stays", async () => {
    const path = join(files, "再読み込み.md");
    writeFileSync(path, "# 再読み込み\n");
    const app = await launchApp({ args: [path] });
    await waitForTabCount(app, 1);
    await caretToEnd(app);
    await typeKeys(app, "保存していない行");
    await app.driver.executeScript("window.__sameDocument = true; location.reload();");
    await waitForDialog(app, "未保存の変更があります");
    await app.waitForLog("[host] stayed on the page instead of loading velora://app/");
    await app.screenshot("host-reload-with-unsaved-work");
    expect(await app.driver.executeScript("return window.__sameDocument === true")).toBe(true);
    expect(await editorText(app)).toContain("保存していない行");
    await clickDialogButton(app, "キャンセル");
    expect(await dialog(app)).toBeNull();
    expect(await app.programRunning()).toBe(true);
  });
});

describe("the locked page", () => {
  test("has a Content-Security-Policy: eval throws, a local server is never reached, the page still works", async () => {
    let visits = 0;
    const server = createServer((_, response) => {
      visits += 1;
      response.end("reached");
    });
    await new Promise<void>((done) => server.listen(0, "127.0.0.1", () => done()));
    const { port } = server.address() as { port: number };
    try {
      const app = await launchApp();
      await waitForEditor(app);
      const probe = await app.driver.executeAsyncScript<Record<string, unknown>>(`
        const done = arguments[arguments.length - 1];
        const outcome = (run) => { try { return "ran: " + run(); } catch (error) { return error.name; } };
        const result = {
          eval: outcome(() => eval("1 + 1")),
          functionConstructor: outcome(() => new Function("return 2")()),
          editorStyled: getComputedStyle(document.querySelector(".cm-content")).whiteSpace,
          sheetsLoaded: [...document.styleSheets].every((sheet) => sheet.cssRules.length > 0),
        };
        const attempt = (promise) => promise.then((r) => "status " + r.status, (e) => String(e));
        Promise.all([
          attempt(fetch("http://127.0.0.1:${port}/")),
          attempt(fetch("/")),
          fetch("/").then((r) => r.headers.get("content-security-policy")),
          new Promise((resolve) => {
            const picture = new Image();
            picture.onload = () => resolve(picture.naturalWidth);
            picture.onerror = () => resolve("failed");
            picture.src = "/sample.svg";
          }),
        ]).then(([local, own, policy, picture]) => done({ ...result, local, own, policy, picture }));`);
      expect(probe).toMatchObject({
        eval: "EvalError",
        functionConstructor: "EvalError",
        editorStyled: "break-spaces",
        sheetsLoaded: true,
        local: expect.stringMatching(/TypeError/),
        own: "status 200",
        policy: expect.stringContaining("script-src 'self'"),
      });
      expect(probe.picture).toBeGreaterThan(0);
      expect(visits).toBe(0);

      // The sample document's picture, drawn under the policy.
      await scrollToText(app, "sample.svg");
      await app.driver.wait(
        () => app.driver.executeScript<boolean>(
          `return [...document.querySelectorAll(".cm-content img")].some((i) => i.src.endsWith("/sample.svg") && i.naturalWidth > 0);`,
        ),
        // Generous: under a loaded machine the web process decodes late.
        30_000,
        "the sample picture was never drawn",
      );
      await app.screenshot("host-page-under-csp");
    } finally {
      server.close();
    }
  });

  test("the bridge answers only the app's top frame", async () => {
    const app = await launchApp();
    const outcome = await app.driver.executeAsyncScript<Record<string, string>>(`
      const done = arguments[arguments.length - 1];
      const blank = document.createElement("iframe");
      document.body.appendChild(blank);
      const app = document.createElement("iframe");
      app.src = "velora://app/index.html";
      document.body.appendChild(app);
      const post = (frame) => frame.contentWindow.webkit.messageHandlers.velora
        .postMessage({ command: "take_startup_open_path" })
        .then((value) => "answered " + JSON.stringify(value), (error) => error.message);
      post(blank)
        .then((blankAnswer) => new Promise((resolve) => setTimeout(() => resolve(blankAnswer), 1000)))
        .then((blankAnswer) => done({ blank: blankAnswer, appFrame: app.contentWindow.location.href }));`);
    expect(outcome).toEqual({
      blank: "bridge message refused: it does not come from the app's top frame",
      // The policy lets no frame load: an app frame stays empty.
      appFrame: "about:blank",
    });
    await app.waitForLog("[host] refused a message to velora from outside the app's top frame");
    // The top frame still gets its answers.
    expect(await app.invoke("take_startup_open_path")).toMatchObject({ ok: true });
  });
});

describe("commands off the user-interface thread", () => {
  // Starts a read the test seam holds, without waiting for it.
  async function startHeldRead(app: App, path: string): Promise<void> {
    await app.driver.executeScript(
      `window.__held = null;
       window.veloraInvoke("read_file", { path: arguments[0] }).then(
         (value) => { window.__held = { value }; },
         (error) => { window.__held = { error }; });`,
      path,
    );
    await app.waitForLog(`[host] holding read_file of ${path}`);
  }

  function heldFiles(name: string): { path: string; gate: string } {
    const path = join(files, name);
    writeFileSync(path, "# 保留\n");
    writeFileSync(`${path}.hold`, "");
    return { path, gate: `${path}.hold` };
  }

  test("the window keeps answering, resizing and drawing while a read is held", async () => {
    const { path, gate } = heldFiles("保留中.md");
    const app = await launchApp({ env: { VELORA_E2E_HOLD_PATH: path } });
    await startHeldRead(app, path);

    expect(await app.driver.getTitle()).toContain("Velora MD");
    const window = app.driver.manage().window();
    await window.setRect({ width: 900, height: 650 });
    await sleep(300);
    expect(await windowGeometry(await app.mainWindow())).toEqual({ width: 900, height: 650 });
    await app.screenshot("host-window-while-a-command-is-held");
    // Other commands go ahead meanwhile.
    expect(await app.invoke("list_workspace", { rootPath: files })).toMatchObject({ ok: true });
    expect(await app.driver.executeScript("return window.__held")).toBeNull();

    rmSync(gate);
    await app.driver.wait(() => app.driver.executeScript("return window.__held !== null"), 10_000);
    expect(await app.driver.executeScript("return window.__held")).toMatchObject({
      value: { content: "# 保留\n", encoding: "utf-8", eol: "lf" },
    });
  });

  test("an answer whose page has gone away is dropped; the program carries on", async () => {
    const { path, gate } = heldFiles("消えるページ.md");
    const app = await launchApp({ env: { VELORA_E2E_HOLD_PATH: path } });
    await startHeldRead(app, path);
    await app.driver.executeScript("window.__sameDocument = true; location.reload();");
    await app.waitForLog("[host] leaving the page for velora://app/");
    const reloaded = "return window.__sameDocument === undefined && typeof window.veloraInvoke === 'function';";
    await app.driver.wait(() => app.driver.executeScript(reloaded).catch(() => false), 20_000, "no page came back");

    rmSync(gate);
    await app.waitForLog(`[host] released read_file of ${path}`);
    await sleep(500);
    expect(await app.programRunning()).toBe(true);
    expect(await app.invoke("read_file", { path })).toMatchObject({ ok: true });
  });

  test("a close request is answered while a command is held; the program ends when the command does", async () => {
    const { path, gate } = heldFiles("閉じる間.md");
    const app = await launchApp({ env: { VELORA_E2E_HOLD_PATH: path } });
    await startHeldRead(app, path);
    await app.requestClose();
    // The held read, and whatever the page still wrote as the window closed.
    await app.waitForLog(/\[host\] waiting for \d+ worker thread\(s\) to finish their commands/);
    expect(await programWindows()).toEqual([]);
    expect(await app.programRunning()).toBe(true);
    rmSync(gate);
    await app.waitForExit(5_000);
  });
});
