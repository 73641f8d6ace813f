// A real drag from another X client onto the program's window: the small
// GTK drag source in tools/uri_drag_source.cc (built here for the tests
// only) offers text/uri-list, and xdotool moves the mouse from it to the
// drop point with the button held, as a user dragging from a file manager.
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { promisify } from "node:util";
import { pathToFileURL } from "node:url";
import { repoRoot, sleep } from "./harness";

const run = promisify(execFile);
const SOURCE = join(repoRoot, "tests/e2e/tools/uri_drag_source.cc");
// Inside the source window, which lies at the screen's top left.
const GRAB_POINT = { x: 40, y: 40 };

export interface ScreenPoint {
  x: number;
  y: number;
}

// Compiles the drag source into `folder`; answers the program's path.
export async function buildDragSource(folder: string): Promise<string> {
  const output = join(folder, "uri_drag_source");
  const { stdout: flags } = await run("pkg-config", ["--cflags", "--libs", "gtk+-3.0"]);
  await run("g++", ["-std=c++20", "-O1", "-o", output, SOURCE, ...flags.trim().split(/\s+/)]);
  return output;
}

async function windowBox(id: string): Promise<ScreenPoint & { width: number; height: number }> {
  const { stdout } = await run("xdotool", ["getwindowgeometry", id]);
  const position = /Position:\s+(\d+),(\d+)/.exec(stdout);
  const size = /Geometry:\s+(\d+)x(\d+)/.exec(stdout);
  if (!position || !size) throw new Error(`no geometry for window ${id}: ${stdout}`);
  return { x: Number(position[1]), y: Number(position[2]), width: Number(size[1]), height: Number(size[2]) };
}

// The top left corner of an X window, in screen coordinates: with no
// window manager, the web view's own origin.
export async function windowOrigin(id: string): Promise<ScreenPoint> {
  const { x, y } = await windowBox(id);
  return { x, y };
}

// The middle of an X window, in screen coordinates.
export async function windowCentre(id: string): Promise<ScreenPoint> {
  const box = await windowBox(id);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function moveTo(point: ScreenPoint): Promise<void> {
  await run("xdotool", ["mousemove", String(Math.round(point.x)), String(Math.round(point.y))]);
  await sleep(40);
}

// Drags `paths` (as file: URIs) and, when given, `extraUris` verbatim from
// the source to `target` and drops them there. Answers whether the target
// accepted the drop.
export async function dropFiles(
  sourceProgram: string,
  target: ScreenPoint,
  paths: string[],
  extraUris: string[] = [],
): Promise<boolean> {
  const uris = [...paths.map((p) => pathToFileURL(p).href), ...extraUris];
  const source = spawn(sourceProgram, uris, { stdio: ["ignore", "pipe", "inherit"] });
  const lines = createInterface({ input: source.stdout! });
  const nextLine = async (): Promise<string> => (await once(lines, "line"))[0] as string;
  try {
    if ((await nextLine()) !== "ready") throw new Error("the drag source did not start");
    await moveTo(GRAB_POINT);
    await run("xdotool", ["mousedown", "1"]);
    // Past GTK's drag threshold first, then on to the target in steps, so
    // both sides see the motion a hand would make.
    for (let step = 1; step <= 20; step++) {
      const share = step / 20;
      await moveTo({ x: GRAB_POINT.x + (target.x - GRAB_POINT.x) * share, y: GRAB_POINT.y + (target.y - GRAB_POINT.y) * share });
    }
    await moveTo({ x: target.x + 2, y: target.y + 2 });
    await moveTo(target);
    await sleep(200);
    await run("xdotool", ["mouseup", "1"]);
    const finished = await Promise.race([nextLine(), sleep(10_000).then(() => "timeout")]);
    if (!finished.startsWith("finished")) throw new Error("the drag never ended");
    return finished === "finished 1";
  } finally {
    source.kill("SIGTERM");
    lines.close();
  }
}
