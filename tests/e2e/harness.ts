// End-to-end harness: the real program (build/host/velora-md) in a real
// window, driven through WebKitWebDriver. Run the suite with scripts/e2e.sh
// (it provides an X server); one file: `scripts/e2e.sh tests/e2e/host.test.ts`.
//
//   import { afterEach, expect, test } from "vitest";
//   import { launchApp, quitAll } from "./harness";
//
//   afterEach(quitAll);  // never leaves a driver or a program running
//
//   test("a missing file is refused with its path", async () => {
//     const app = await launchApp();                 // fresh data dir; { args, dataDir } optional
//     const outcome = await app.invoke("read_file", { path: "/nope.md" });
//     expect(outcome).toEqual({ ok: false, error: "path not found: /nope.md", errorType: "string" });
//     await app.driver.findElement(By.css(".toolbar")); // any selenium-webdriver call
//     await app.waitForLog("保存に失敗:");            // the program's stderr (developer log)
//     await app.screenshot("after-save");            // build/screenshots/after-save.png
//     await app.quit();
//   });
import { execFile, spawn, type ChildProcess } from "node:child_process";
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { Builder, type WebDriver } from "selenium-webdriver";
import { focusWindow, pasteText, pressKeys, programWindows, requestClose } from "./x11";

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
// VELORA_E2E_BINARY may name another program to start (a wrapper running it
// under a debugger, say).
export const binaryPath = process.env.VELORA_E2E_BINARY ?? join(repoRoot, "build/host/velora-md");
export const screenshotDir = join(repoRoot, "build/screenshots");

// What the program tells a WebDriver it is (its automation application info).
const BROWSER_NAME = "velora-md";
const DRIVER_START_TIMEOUT_MS = 10_000;
const PAGE_READY_TIMEOUT_MS = 30_000;
const QUIT_TIMEOUT_MS = 10_000;

export interface LaunchOptions {
  // Command-line arguments for the program (e.g. a file to open at start-up).
  args?: string[];
  // XDG_DATA_HOME of the program; the web view's storage lives under it,
  // and the program's state folder (XDG_STATE_HOME) too, in ".state". Pass
  // the same folder to two launches to check what survives a restart.
  // When omitted a fresh folder is made and removed again by quit().
  dataDir?: string;
  // Extra environment for the driver and the program.
  env?: Record<string, string>;
  // The program the driver should start instead of the binary itself, e.g.
  // a script that starts it beside the input method (input_method.ts).
  wrapProgram?: (binary: string) => string;
}

// How a host call ended, as the page's `invoke` saw it. `errorType` shows
// whether the rejection reason reached the page as a plain string.
export type InvokeOutcome = { ok: true; value: unknown } | { ok: false; error: unknown; errorType: string };

export interface App {
  driver: WebDriver;
  dataDir: string;
  // The launch's own session bus: a second start of the program with this
  // DBUS_SESSION_BUS_ADDRESS finds this one running.
  busAddress: string;
  // Process group of the driver, the program and the program's web and
  // network processes (for `pgrep -g`).
  processGroup: number;
  // Calls a host command exactly as the page does (window.veloraInvoke).
  invoke(command: string, args?: Record<string, unknown>): Promise<InvokeOutcome>;
  // Posts a raw message to the bridge handler, bypassing the page's invoke.
  postRaw(message: unknown): Promise<InvokeOutcome>;
  // PNG of the web view's content, written to build/screenshots/<name>.png.
  screenshot(name: string): Promise<string>;
  // PNG of the whole X display (native dialogs included).
  screenshotDisplay(name: string): Promise<string>;
  // Everything the program (and the driver) wrote to stdout/stderr so far.
  log(): string;
  // Resolves with the log once it contains `pattern`; rejects after the timeout.
  waitForLog(pattern: string | RegExp, timeoutMs?: number): Promise<string>;
  // The X11 id of the main window.
  mainWindow(): Promise<string>;
  // Closes the main window as the window manager's close button would.
  requestClose(): Promise<void>;
  // Answers the native file dialog that is open (or opens within the
  // timeout): a path is typed into its location field, null presses Escape.
  answerFileDialog(path: string | null, timeoutMs?: number): Promise<void>;
  // The X11 id of a native dialog of the program (any window but the main
  // one), once one is shown; rejects after the timeout.
  dialogWindow(timeoutMs?: number): Promise<string>;
  // Whether the program's process still runs.
  programRunning(): Promise<boolean>;
  // Resolves once the program has ended; rejects after the timeout.
  waitForExit(timeoutMs?: number): Promise<void>;
  // Ends the session, the program and the driver. Safe to call twice.
  quit(): Promise<void>;
}

const running = new Set<App>();

// For afterEach: quits every app a test left running.
export async function quitAll(): Promise<void> {
  await Promise.all([...running].map((app) => app.quit()));
}

// Last resort when the test process itself ends: no stray driver or program.
const strayGroups = new Set<number>();
const snapshotDirs: string[] = [];
function killStrays(): void {
  for (const group of strayGroups) killGroup(group, "SIGKILL");
  for (const dir of snapshotDirs) rmSync(dir, { recursive: true, force: true });
}
process.on("exit", killStrays);
// The drivers run in sessions of their own: an interrupted run must end them
// itself, or they would outlive it.
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"] as const) {
  process.once(signal, () => {
    killStrays();
    // A test worker cannot exit through process.exit (the runner takes it
    // over and waits for a parent that is gone).
    process.kill(process.pid, "SIGKILL");
  });
}

// The tree is shared: someone may relink build/host/velora-md while tests
// run. Every launch of one test run starts the same copy of the program.
let snapshot: Promise<string> | null = null;
function programSnapshot(): Promise<string> {
  snapshot ??= (async () => {
    const dir = makeTempDir("velora-e2e-bin-");
    snapshotDirs.push(dir);
    const copy = join(dir, "velora-md");
    for (let attempt = 0; ; attempt += 1) {
      try {
        const before = statSync(binaryPath);
        await sleep(200);
        const after = statSync(binaryPath);
        if ((before.mode & 0o111) === 0 || before.size !== after.size || before.mtimeMs !== after.mtimeMs) {
          throw new Error(`${binaryPath} is being written`);
        }
        copyFileSync(binaryPath, copy);
        chmodSync(copy, 0o755);
        return copy;
      } catch (error) {
        if (attempt >= 50) throw error;
        await sleep(1_000);
      }
    }
  })();
  return snapshot;
}

export function makeTempDir(prefix = "velora-e2e-"): string {
  return mkdtempSync(join(tmpdir(), prefix));
}

export async function launchApp(options: LaunchOptions = {}): Promise<App> {
  const ownsDataDir = options.dataDir === undefined;
  const dataDir = options.dataDir ?? makeTempDir("velora-e2e-data-");
  const bus = await startSessionBus();
  let driverProcess: DriverProcess;
  try {
    driverProcess = await startDriver(dataDir, { DBUS_SESSION_BUS_ADDRESS: bus.address, ...options.env });
  } catch (error) {
    await stopGroup(bus.child);
    throw error;
  }
  const cleanupOnFailure = async (): Promise<void> => {
    await stopGroup(driverProcess.child);
    await stopGroup(bus.child);
    if (ownsDataDir) rmSync(dataDir, { recursive: true, force: true });
  };

  let driver: WebDriver;
  try {
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${driverProcess.port}`)
      .withCapabilities({
        browserName: BROWSER_NAME,
        "webkitgtk:browserOptions": {
          binary: (options.wrapProgram ?? ((binary: string) => binary))(await programSnapshot()),
          args: options.args ?? [],
        },
      })
      .build();
    await driver.manage().setTimeouts({ script: 60_000 });
    await waitForPage(driver);
  } catch (error) {
    await cleanupOnFailure();
    throw new Error(`the program did not start: ${String(error)}\n--- log ---\n${driverProcess.output()}`);
  }

  let quitting: Promise<void> | null = null;
  const app: App = {
    driver,
    dataDir,
    busAddress: bus.address,
    processGroup: driverProcess.child.pid ?? 0,
    invoke: (command, args = {}) => driver.executeAsyncScript<InvokeOutcome>(INVOKE_SCRIPT, command, args),
    postRaw: (message) => driver.executeAsyncScript<InvokeOutcome>(POST_RAW_SCRIPT, message),
    screenshot: async (name) => {
      await driver.executeAsyncScript("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))");
      await driver.executeScript(KEEP_PRESENTING);
      try {
        return savePng(name, await driver.takeScreenshot());
      } finally {
        await driver.executeScript(STOP_PRESENTING);
      }
    },
    screenshotDisplay: (name) => captureDisplay(name),
    log: driverProcess.output,
    waitForLog: (pattern, timeoutMs = 10_000) => waitForText(driverProcess.output, pattern, timeoutMs),
    mainWindow: () => mainWindowOf(),
    requestClose: async () => requestClose(await mainWindowOf()),
    answerFileDialog: (path, timeoutMs = 10_000) => answerDialog(path, timeoutMs),
    dialogWindow: (timeoutMs = 10_000) => dialogWindowOf(timeoutMs),
    programRunning: () => programRunning(driverProcess.child),
    waitForExit: async (timeoutMs = 10_000) => {
      const deadline = Date.now() + timeoutMs;
      while (await programRunning(driverProcess.child)) {
        if (Date.now() >= deadline) throw new Error("the program is still running");
        await sleep(100);
      }
    },
    quit: () => {
      quitting ??= (async () => {
        running.delete(app);
        // Closing the window ends the program normally, so the web view's
        // storage is written out; the driver alone would kill it.
        await withTimeout(driver.close(), QUIT_TIMEOUT_MS).catch(() => undefined);
        await withTimeout(driver.quit(), QUIT_TIMEOUT_MS).catch(() => undefined);
        await waitForProgramProcesses(driverProcess.child, QUIT_TIMEOUT_MS);
        await stopGroup(driverProcess.child);
        await stopGroup(bus.child);
        if (ownsDataDir) rmSync(dataDir, { recursive: true, force: true });
      })();
      return quitting;
    },
  };
  running.add(app);
  return app;
}

// Runs `body` with a started app and always quits it afterwards.
export async function withApp<T>(options: LaunchOptions, body: (app: App) => Promise<T>): Promise<T> {
  const app = await launchApp(options);
  try {
    return await body(app);
  } finally {
    await app.quit();
  }
}

// WebKit takes a screenshot with the page's next presentation, and a page
// drawn without compositing presents only when something on it is drawn
// again: a still page would keep the screenshot waiting. An invisible
// one-pixel mark outside the body changes every frame until it is taken.
const KEEP_PRESENTING = `
const mark = document.createElement("div");
mark.id = "__velora-presenting";
mark.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;opacity:0.01";
document.documentElement.append(mark);
let odd = false;
const tick = () => {
  if (!mark.isConnected) return;
  odd = !odd;
  mark.style.opacity = odd ? "0.02" : "0.01";
  requestAnimationFrame(tick);
};
requestAnimationFrame(tick);`;
const STOP_PRESENTING = `document.getElementById("__velora-presenting")?.remove();`;

const INVOKE_SCRIPT = `
const [command, args, done] = arguments;
Promise.resolve()
  .then(() => window.veloraInvoke(command, args))
  .then(
    (value) => done({ ok: true, value: value === undefined ? null : value }),
    (error) => done({ ok: false, error: typeof error === "string" ? error : String(error), errorType: typeof error }),
  );`;

const POST_RAW_SCRIPT = `
const [message, done] = arguments;
Promise.resolve()
  .then(() => window.webkit.messageHandlers.velora.postMessage(message))
  .then(
    (value) => done({ ok: true, value: value === undefined ? null : value }),
    (error) => done({ ok: false, error: error instanceof Error ? error.message : String(error), errorType: typeof error }),
  );`;

const runFile = promisify(execFile);

// One test display, one program: its first visible window is the main one.
async function mainWindowOf(): Promise<string> {
  const deadline = Date.now() + 10_000;
  for (;;) {
    const [first] = await programWindows();
    if (first !== undefined) return first;
    if (Date.now() >= deadline) throw new Error("the program shows no window");
    await sleep(100);
  }
}

async function dialogWindowOf(timeoutMs: number): Promise<string> {
  const main = await mainWindowOf();
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const dialog = (await programWindows()).find((id) => id !== main);
    if (dialog !== undefined) return dialog;
    if (Date.now() >= deadline) throw new Error("no dialog opened");
    await sleep(100);
  }
}

async function answerDialog(path: string | null, timeoutMs: number): Promise<void> {
  const dialog = await dialogWindowOf(timeoutMs);
  await sleep(300); // let the dialog finish mapping and take the focus
  await focusWindow(dialog);
  if (path === null) {
    await pressKeys("Escape");
    return;
  }
  // Ctrl+L opens the location field in every mode; in a save dialog the
  // name field takes a whole path as well.
  await pressKeys("ctrl+l");
  await pressKeys("ctrl+a");
  await pasteText(path);
  await pressKeys("Return");
}

// The program and its web and network processes, which end on their own
// once the program has gone.
async function waitForProgramProcesses(driver: ChildProcess, timeoutMs: number): Promise<void> {
  if (driver.pid === undefined) return;
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const { stdout } = await runFile("pgrep", ["-g", String(driver.pid)]).catch(() => ({ stdout: "" }));
    const others = stdout.split("\n").filter((pid) => pid.trim() !== "" && Number(pid) !== driver.pid);
    if (others.length === 0) return;
    await sleep(100);
  }
}

// The driver runs in its own process group and the program joins it.
async function programRunning(driver: ChildProcess): Promise<boolean> {
  if (driver.pid === undefined) return false;
  try {
    await runFile("pgrep", ["-g", String(driver.pid), "-x", "velora-md"]);
    return true;
  } catch {
    return false; // pgrep exits 1 when nothing matches
  }
}

interface DriverProcess {
  child: ChildProcess;
  port: number;
  output: () => string;
}

async function startDriver(dataDir: string, extraEnv: Record<string, string>): Promise<DriverProcess> {
  let lastError: unknown;
  // A free port can be taken between probing and binding; try a few.
  for (let attempt = 0; attempt < 3; attempt += 1) {
    const port = await freePort();
    const chunks: string[] = [];
    // setpriv: should this process die without cleaning up, the driver
    // goes with it instead of lingering in its own session.
    const child = spawn("setpriv", ["--pdeathsig", "KILL", "WebKitWebDriver", `--port=${port}`], {
      // Own process group: the program the driver starts joins it, so one
      // kill ends both even when the driver cannot clean up.
      detached: true,
      stdio: ["ignore", "pipe", "pipe"],
      env: {
        ...process.env,
        XDG_DATA_HOME: dataDir,
        XDG_CACHE_HOME: join(dataDir, ".cache"),
        XDG_CONFIG_HOME: join(dataDir, ".config"),
        // Recovery copies and the session record: one launch's leftovers
        // must not turn up in the next test's window.
        XDG_STATE_HOME: join(dataDir, ".state"),
        // No accessibility bus: nothing here reads it, and its processes
        // would outlive the launch.
        NO_AT_BRIDGE: "1",
        GTK_A11Y: "none",
        ...extraEnv,
      },
    });
    if (child.pid !== undefined) strayGroups.add(child.pid);
    child.stdout?.setEncoding("utf8").on("data", (text: string) => chunks.push(text));
    child.stderr?.setEncoding("utf8").on("data", (text: string) => chunks.push(text));
    try {
      await waitForDriver(child, port);
      return { child, port, output: () => chunks.join("") };
    } catch (error) {
      lastError = new Error(`${String(error)}\n${chunks.join("")}`);
      await stopGroup(child);
    }
  }
  throw lastError;
}

// Each launch has a session bus of its own, ended with it: nothing the
// program or its web processes start on the bus outlives the launch, and no
// launch sees another's names (a single-instance program would otherwise
// find the last test's window). The bus starts no services: asked for the
// accessibility bus, it answers that there is none, so no accessibility
// processes start either. A test may give it a folder of service files.
export interface SessionBus {
  child: ChildProcess;
  address: string;
}

const BUS_CONFIG = (socketDir: string, serviceDir?: string) => `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${socketDir}</listen>${serviceDir ? `\n  <servicedir>${serviceDir}</servicedir>` : ""}
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

let busConfig: string | null = null;
function busConfigFile(serviceDir?: string): string {
  if (busConfig !== null && serviceDir === undefined) return busConfig;
  const dir = makeTempDir("velora-e2e-bus-");
  snapshotDirs.push(dir);
  const file = join(dir, "session.conf");
  writeFileSync(file, BUS_CONFIG(dir, serviceDir));
  if (serviceDir === undefined) busConfig = file;
  return file;
}

export async function startSessionBus(serviceDir?: string): Promise<SessionBus> {
  // Own process group, like the driver, so ending the group ends the bus.
  const child = spawn(
    "setpriv",
    ["--pdeathsig", "KILL", "dbus-daemon", `--config-file=${busConfigFile(serviceDir)}`, "--nofork", "--print-address=1"],
    { detached: true, stdio: ["ignore", "pipe", "ignore"] },
  );
  if (child.pid !== undefined) strayGroups.add(child.pid);
  let printed = "";
  child.stdout?.setEncoding("utf8").on("data", (text: string) => (printed += text));
  const deadline = Date.now() + DRIVER_START_TIMEOUT_MS;
  while (!printed.includes("\n")) {
    if (child.exitCode !== null || Date.now() >= deadline) {
      await stopGroup(child);
      throw new Error(`dbus-daemon did not start a session bus (exit ${child.exitCode})`);
    }
    await sleep(20);
  }
  return { child, address: printed.split("\n")[0].trim() };
}

async function waitForDriver(child: ChildProcess, port: number): Promise<void> {
  const deadline = Date.now() + DRIVER_START_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await sleep(100);
  }
  throw new Error(`WebKitWebDriver did not listen on port ${port}`);
}

// Ends a process started in a group of its own, and everything in the group.
export async function stopGroup(child: ChildProcess): Promise<void> {
  const group = child.pid;
  if (group === undefined) return;
  const exited = new Promise<void>((done) => {
    if (child.exitCode !== null || child.signalCode !== null) done();
    else child.once("exit", () => done());
  });
  killGroup(group, "SIGTERM");
  await withTimeout(exited, 3_000).catch(() => undefined);
  // A member may outlive the leader by a moment (the program its driver);
  // the group takes them all.
  killGroup(group, "SIGKILL");
  strayGroups.delete(group);
}

function killGroup(group: number, signal: NodeJS.Signals): void {
  try {
    process.kill(-group, signal);
  } catch {
    // already gone
  }
}

async function waitForPage(driver: WebDriver): Promise<void> {
  await driver.wait(
    () =>
      driver
        .executeScript<boolean>(
          "return document.readyState === 'complete' && typeof window.veloraInvoke === 'function';",
        )
        .catch(() => false),
    PAGE_READY_TIMEOUT_MS,
    "the page did not become ready",
  );
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address !== null ? address.port : 0;
      server.close(() => done(port));
    });
  });
}

function savePng(name: string, base64: string): string {
  mkdirSync(screenshotDir, { recursive: true });
  const path = join(screenshotDir, `${name}.png`);
  writeFileSync(path, Buffer.from(base64, "base64"));
  return path;
}

function captureDisplay(name: string): Promise<string> {
  mkdirSync(screenshotDir, { recursive: true });
  const path = join(screenshotDir, `${name}.png`);
  return new Promise((done, fail) => {
    const child = spawn("import", ["-window", "root", path], { stdio: "ignore" });
    const timer = setTimeout(() => child.kill("SIGKILL"), 20_000);
    child.once("exit", () => clearTimeout(timer));
    child.once("error", fail);
    child.once("exit", (code) => (code === 0 ? done(path) : fail(new Error(`import exited with ${code}`))));
  });
}

async function waitForText(read: () => string, pattern: string | RegExp, timeoutMs: number): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  const matches = (text: string): boolean => (typeof pattern === "string" ? text.includes(pattern) : pattern.test(text));
  for (;;) {
    const text = read();
    if (matches(text)) return text;
    if (Date.now() >= deadline) throw new Error(`the log never showed ${String(pattern)}:\n${text}`);
    await sleep(100);
  }
}

function withTimeout<T>(promise: Promise<T>, ms: number): Promise<T> {
  let timer: NodeJS.Timeout | undefined;
  const timeout = new Promise<never>((_, fail) => {
    timer = setTimeout(() => fail(new Error(`timed out after ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

export function sleep(ms: number): Promise<void> {
  return new Promise((done) => setTimeout(done, ms));
}
