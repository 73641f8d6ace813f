// A picture on the X clipboard pasted with Ctrl+V into a saved document: it
// lands as a PNG in assets/ beside the document, the editor writes its
// image, and the picture shows, served from the disk by the local image route.
import { execFile, spawn } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterEach, expect, test } from "vitest";
import { caretToEnd, editorText, waitUntil } from "./documents_page";
import { inPage, NEXT_FRAME, waitForEditor } from "./editor_page";
import { launchApp, makeTempDir, quitAll, sleep } from "./harness";
import { focusWindow, pressKeys } from "./x11";

const run = promisify(execFile);

afterEach(quitAll);

// The width and height a PNG's header gives.
function pngSize(bytes: Buffer): { width: number; height: number } {
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// WebKitGTK 2.50 hands the page an empty paste event when the X clipboard
// holds only image/png (types, items and files all empty): the picture comes
// through the asynchronous clipboard, which this test proves in the window.
test("a PNG on the clipboard pasted into a saved document lands in assets/ and shows", async () => {
  const folder = makeTempDir("velora-e2e-paste-");
  const document = join(folder, "day.md");
  writeFileSync(document, "# 今日のメモ\n\n");
  const picture = join(folder, "source.png");
  await run("convert", ["-size", "64x48", "xc:#3a7bd5", picture]);

  const app = await launchApp({ args: [document] });
  await waitForEditor(app);
  await waitUntil(app, `return window.veloraEditor.state.doc.toString().startsWith("# 今日のメモ");`, "the document never opened");
  await caretToEnd(app);

  // xclip owns the clipboard, in the foreground, until it is ended.
  const owner = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", "image/png", "-i", picture], {
    stdio: "ignore",
  });
  const gone = new Promise<void>((done) => owner.once("exit", () => done()));
  try {
    await sleep(300);
    await focusWindow(await app.mainWindow());
    await pressKeys("ctrl+v");
    await waitUntil(app, `return window.veloraEditor.state.doc.toString().includes("![](assets/");`, "no image written", 15_000);
  } finally {
    owner.kill("SIGTERM");
    await gone;
  }

  const names = readdirSync(join(folder, "assets"));
  expect(names).toHaveLength(1);
  expect(names[0]).toMatch(/^\d{4}-\d{2}-\d{2}-\d{6}\.png$/);
  const kept = readFileSync(join(folder, "assets", names[0]));
  expect(kept.subarray(0, 8).equals(Buffer.from("89504e470d0a1a0a", "hex"))).toBe(true);
  expect(pngSize(kept)).toEqual({ width: 64, height: 48 });
  expect(await editorText(app)).toBe(`# 今日のメモ\n\n![](assets/${names[0]})`);

  // The picture shows once the caret is off its line; then one undo takes
  // the whole image away.
  await inPage(app, `window.veloraEditor.dispatch({ selection: { anchor: 0 } }); ${NEXT_FRAME}`);
  await waitUntil(
    app,
    `return [...document.querySelectorAll(".cm-content img")].some((i) => i.complete && i.naturalWidth === 64);`,
    "the pasted picture never showed",
    15_000,
  );
  await app.screenshot("paste-image");
  await pressKeys("ctrl+z");
  await waitUntil(app, `return window.veloraEditor.state.doc.toString() === "# 今日のメモ\\n\\n";`, "undo left a part");
}, 120_000);
