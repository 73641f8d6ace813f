// The program as a desktop application: one window per user (a second start
// hands its files and its launcher's start-up id over and ends) without a
// desktop service started for it, the command line (relative paths, --help,
// --version, unknown options) and the native title.
import { execFile, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { promisify } from "node:util";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { pageTitle, tabs, typeKeys, caretToEnd, waitForTabCount, waitUntil } from "./documents_page";
import {
  type App,
  binaryPath,
  launchApp,
  makeTempDir,
  quitAll,
  repoRoot,
  sleep,
  startSessionBus,
  stopGroup,
} from "./harness";
import { programWindows, windowName, windowTextProperty } from "./x11";

const run = promisify(execFile);

let folder: string;

beforeAll(() => {
  folder = makeTempDir("velora-e2e-desktop-");
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));
afterEach(quitAll);

function writeNote(name: string, text: string): string {
  const path = join(folder, name);
  writeFileSync(path, text);
  return path;
}

// A second start of the program on the first launch's session bus; resolves
// with its exit code.
function startAgain(app: App, args: string[], env: Record<string, string> = {}): Promise<number | null> {
  const child = spawn(binaryPath, args, {
    stdio: "ignore",
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: app.busAddress, XDG_DATA_HOME: app.dataDir, ...env },
  });
  return new Promise((done) => child.once("exit", (code) => done(code)));
}

// Reads a window's value until it is `expected`, for up to 10 s.
async function becomes<T>(read: () => Promise<T>, expected: T): Promise<void> {
  const deadline = Date.now() + 10_000;
  let value = await read();
  while (value !== expected && Date.now() < deadline) {
    await sleep(100);
    value = await read();
  }
  expect(value).toBe(expected);
}

async function nativeTitleBecomes(app: App, expected: string): Promise<void> {
  const id = await app.mainWindow();
  await becomes(() => windowName(id), expected);
}

describe("one window", () => {
  test("a second start with files opens them as tabs in the running window and ends", async () => {
    const first = writeNote("first.md", "# first\n");
    const second = writeNote("second.md", "# second\n");
    const third = writeNote("third.md", "# third\n");
    const app = await launchApp({ args: [first] });
    await waitForTabCount(app, 1);

    expect(await startAgain(app, [second])).toBe(0);
    await waitForTabCount(app, 2);
    expect((await tabs(app)).map((t) => t.name)).toEqual(["first.md", "second.md"]);
    expect(await programWindows()).toHaveLength(1);

    // Several files at once, a relative one among them.
    expect(await startAgain(app, [relative(process.cwd(), third), join(folder, "missing.md")])).toBe(0);
    await waitForTabCount(app, 3);
    await waitUntil(
      app,
      "return document.body.innerText.includes('見つかりません: missing.md')",
      "the missing file was never named in a notice",
    );
    expect(await programWindows()).toHaveLength(1);
    await app.screenshot("desktop-second-start");
  });
});

describe("start-up notification", () => {
  // A launcher gives each start an id carrying the time of the user's
  // launch. The running window takes it over, so that the window manager
  // lets it take the focus and the launcher's feedback ends.
  test("a second start passes its launcher's id on to the running window, with files or without", async () => {
    const app = await launchApp({ args: [writeNote("launched.md", "# launched\n")] });
    await waitForTabCount(app, 1);
    const id = await app.mainWindow();
    const startupIdBecomes = (expected: string) => becomes(() => windowTextProperty(id, "_NET_STARTUP_ID"), expected);

    // As from the desktop's menu: no file.
    expect(await startAgain(app, [], { DESKTOP_STARTUP_ID: "menu-launch_TIME1001" })).toBe(0);
    await startupIdBecomes("menu-launch_TIME1001");
    expect(await startAgain(app, [writeNote("another.md", "# another\n")], { DESKTOP_STARTUP_ID: "file_TIME1002" })).toBe(0);
    await waitForTabCount(app, 2);
    await startupIdBecomes("file_TIME1002");
    expect(await programWindows()).toHaveLength(1);
  });
});

describe("the session bus", () => {
  // A desktop service the bus would start on request, as a session's first
  // program finds it: the window waited while the bus started one (~0.8 s).
  test("a start has the bus start no desktop service", async () => {
    const services = join(folder, "services");
    const started = join(folder, "portal-started");
    mkdirSync(services, { recursive: true });
    writeFileSync(
      join(services, "portal.service"),
      `[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/sh -c 'echo started > ${started}; sleep 60'\n`,
    );
    const bus = await startSessionBus(services);
    const profile = makeTempDir("velora-e2e-profile-");
    const program = spawn(binaryPath, [writeNote("services.md", "# services\n")], {
      detached: true,
      stdio: "ignore",
      env: {
        ...process.env,
        DBUS_SESSION_BUS_ADDRESS: bus.address,
        XDG_CONFIG_HOME: join(profile, "config"),
        XDG_DATA_HOME: join(profile, "data"),
        XDG_CACHE_HOME: join(profile, "cache"),
      },
    });
    try {
      const deadline = Date.now() + 30_000;
      while ((await programWindows()).length === 0 && Date.now() < deadline) await sleep(100);
      expect(await programWindows()).toHaveLength(1);
      // The single-instance check is over before the window shows; a moment
      // more for a service the bus would be starting.
      await sleep(1_000);
      expect(existsSync(started)).toBe(false);
    } finally {
      await stopGroup(program);
      await stopGroup(bus.child);
      rmSync(profile, { recursive: true, force: true });
    }
  });
});

describe("the command line", () => {
  test("a relative path argument opens, by its absolute path", async () => {
    const path = writeNote("relative.md", "# relative\n");
    const app = await launchApp({ args: [relative(process.cwd(), path)] });
    await waitForTabCount(app, 1);
    expect(await tabs(app)).toEqual([{ name: "relative.md", active: true }]);
    expect(await app.driver.executeScript("return document.body.innerText.includes('//')")).toBe(false);
  });

  test("a file that is not Markdown opens nothing and is named in a notice", async () => {
    const text = writeNote("plain.txt", "plain\n");
    const app = await launchApp({ args: [writeNote("kept.md", "# kept\n"), text] });
    await waitForTabCount(app, 1);
    await waitUntil(
      app,
      "return document.body.innerText.includes('開けませんでした: plain.txt')",
      "the text file was never named in a notice",
    );
    expect((await tabs(app)).map((t) => t.name)).toEqual(["kept.md"]);
  });

  test("--version prints the project version, --help the usage; an unknown option is refused", async () => {
    const cmake = readFileSync(join(repoRoot, "CMakeLists.txt"), "utf8");
    const version = /project\(\s*velora_md\s+VERSION\s+([0-9.]+)/.exec(cmake)?.[1];
    expect(version).toBeDefined();
    expect((await run(binaryPath, ["--version"])).stdout).toBe(`Velora MD ${version}\n`);
    expect((await run(binaryPath, ["--help"])).stdout).toContain("--version");
    const refused = await run(binaryPath, ["--bogus"]).then(
      () => null,
      (error: { code: number; stderr: string }) => error,
    );
    expect(refused?.code).toBe(2);
    expect(refused?.stderr).toContain("--bogus");
  });
});

describe("the native title", () => {
  test("follows the document's name and its unsaved mark", async () => {
    const path = writeNote("title.md", "# title\n");
    const app = await launchApp({ args: [path] });
    await waitForTabCount(app, 1);
    await nativeTitleBecomes(app, "title.md — Velora MD");
    await caretToEnd(app);
    await typeKeys(app, "x");
    await waitUntil(app, "return document.title.startsWith('● ')", "the page title never showed the unsaved mark");
    await nativeTitleBecomes(app, "● title.md — Velora MD");
    expect(await pageTitle(app)).toBe("● title.md — Velora MD");
  });
});
