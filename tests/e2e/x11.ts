// The program's X11 windows as the X server sees them (the tests run under
// Xvfb with no window manager): lookup, title, inner geometry, a window
// manager's close request, mouse clicks, and keyboard input for native
// dialogs.
import { execFile, spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));

// The program's WM_CLASS instance name (its application id).
export const WINDOW_CLASS_NAME = "io.veloramd.VeloraMD";

export interface WindowGeometry {
  width: number;
  height: number;
}

// Visible top-level windows of the program, oldest first.
export async function programWindows(): Promise<string[]> {
  try {
    const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--classname", `^${WINDOW_CLASS_NAME}$`]);
    return stdout.split("\n").filter((line) => line.trim() !== "");
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
}

export async function windowName(id: string): Promise<string> {
  const { stdout } = await run("xdotool", ["getwindowname", id]);
  return stdout.replace(/\n$/, "");
}

// A window's text property as xprop reads it, or null when it is not set.
export async function windowTextProperty(id: string, name: string): Promise<string | null> {
  const { stdout } = await run("xprop", ["-id", id, name]);
  return /= "(.*)"$/m.exec(stdout)?.[1] ?? null;
}

export async function windowGeometry(id: string): Promise<WindowGeometry> {
  const { stdout } = await run("xwininfo", ["-id", id]);
  const number = (label: string): number => Number(new RegExp(`${label}:\\s+(\\d+)`).exec(stdout)?.[1] ?? NaN);
  return { width: number("Width"), height: number("Height") };
}

// What a window manager sends when the user clicks the close button.
export async function requestClose(id: string): Promise<void> {
  await run("python3", [join(here, "x11_close_request.py"), id]);
}

// A mouse click at a point inside the window (button 3: the context menu).
export async function clickAt(id: string, x: number, y: number, button = 1): Promise<void> {
  await run("xdotool", ["mousemove", "--window", id, String(x), String(y), "click", String(button)]);
}

export async function focusWindow(id: string): Promise<void> {
  await run("xdotool", ["windowfocus", "--sync", id]);
}

export async function pressKeys(...keys: string[]): Promise<void> {
  await run("xdotool", ["key", "--clearmodifiers", "--delay", "50", ...keys]);
}

// Types plain ASCII text with the keyboard.
export async function typeText(text: string): Promise<void> {
  await run("xdotool", ["type", "--clearmodifiers", "--delay", "12", text]);
}

// Pastes any text (Japanese too) with Ctrl+V through the clipboard: typing a
// character that has no key of its own is unreliable with xdotool.
export async function pasteText(text: string): Promise<void> {
  const owner = spawn("xclip", ["-quiet", "-selection", "clipboard", "-i"], { stdio: ["pipe", "ignore", "ignore"] });
  const gone = new Promise<void>((done) => owner.once("exit", () => done()));
  try {
    owner.stdin.end(text);
    await sleep(150); // xclip owns the clipboard once it has read its input
    await pressKeys("ctrl+v");
    await sleep(300);
  } finally {
    owner.kill("SIGTERM");
    await gone;
  }
}

function sleep(ms: number): Promise<void> {
  return new Promise((done) => setTimeout(done, ms));
}
