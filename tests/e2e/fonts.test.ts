// Fonts in the real program on this machine: the settings dialog offers the
// font choices whose faces fontconfig has (the set-up installs the Noto CJK
// and colour emoji fonts), and emoji in a document are drawn in colour.
import { execFile } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, afterEach, beforeAll, describe, expect, test } from "vitest";
import { fontChoices } from "../../src/editor/font_choices";
import { type App, launchApp, makeTempDir, quitAll } from "./harness";
import { byCss, inPage, NEXT_FRAME, waitForEditor } from "./editor_page";

const run = promisify(execFile);

let root: string;
let note: string;

beforeAll(() => {
  root = makeTempDir("velora-e2e-fonts-");
  mkdirSync(join(root, "notes"));
  note = join(root, "notes", "絵文字.md");
  writeFileSync(note, "# 絵文字の確認\n\n笑顔 😀 お祝い 🎉 了解 👍 と日本語の本文。\n\nEmoji ✅ in English text.\n");
});
afterAll(() => rmSync(root, { recursive: true, force: true }));
afterEach(quitAll);

async function start(): Promise<App> {
  const app = await launchApp({ args: [note] });
  await waitForEditor(app);
  await app.driver.wait(
    () => app.driver.executeScript<boolean>("return document.querySelectorAll('.tab').length === 1;"),
    10_000,
    "the start-up file never opened",
  );
  return app;
}

// Every family name fontconfig knows here, keyed as fontconfig compares
// them: case and spaces ignored.
async function installedFamilyKeys(): Promise<Set<string>> {
  const { stdout } = await run("fc-list", [":", "family"]);
  const key = (family: string) => family.replace(/ /g, "").toLowerCase();
  return new Set(stdout.split(/[\n,]/).filter(Boolean).map(key));
}

// The largest colour saturation (0…1) in a rectangle of a screenshot: grey
// text stays near 0, a colour emoji goes far above.
async function maxSaturation(png: string, r: { x: number; y: number; width: number; height: number }): Promise<number> {
  const crop = `${Math.round(r.width)}x${Math.round(r.height)}+${Math.round(r.x)}+${Math.round(r.y)}`;
  const { stdout } = await run("convert", [
    png, "-crop", crop, "+repage", "-colorspace", "HSL", "-channel", "G", "-separate", "-format", "%[fx:maxima]", "info:",
  ]);
  return Number(stdout);
}

describe("fonts", () => {
  test("the settings dialog offers exactly the choices with an installed face, and the default", async () => {
    const installed = await installedFamilyKeys();
    const key = (family: string) => family.replace(/ /g, "").toLowerCase();
    const expected = fontChoices
      .filter((c) => c.id === "default" || c.families.some((f) => installed.has(key(f))))
      .map((c) => c.id);
    // The set-up installs the Noto CJK fonts: a sans and a serif choice.
    expect(expected).toEqual(expect.arrayContaining(["default", "noto-sans-jp", "mincho"]));

    const app = await start();
    await app.driver.findElement(byCss("button[aria-label='設定']")).click();
    const offered = () =>
      app.driver.executeScript<string[]>(
        "return [...document.querySelectorAll('.settings-select option')].map((o) => o.value);",
      );
    await app.driver.wait(async () => (await offered()).join() === expected.join(), 10_000).catch(() => {});
    expect(await offered()).toEqual(expected);
    await app.screenshot("fonts-settings-dialog");
  });

  test("emoji in a document are drawn in colour beside the Japanese text", async () => {
    const app = await start();
    // Where the emoji and a stretch of plain text are drawn, in the view's pixels.
    const boxes = await inPage<Record<string, { x: number; y: number; width: number; height: number }>>(
      app,
      `${NEXT_FRAME}
       const box = (text) => {
         const line = [...document.querySelectorAll('.cm-line')].find((l) => l.textContent.includes(text));
         const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
         for (let n = walker.nextNode(); n; n = walker.nextNode()) {
           const at = n.data.indexOf(text);
           if (at < 0) continue;
           const range = document.createRange();
           range.setStart(n, at);
           range.setEnd(n, at + text.length);
           const r = range.getBoundingClientRect();
           return { x: r.x, y: r.y, width: r.width, height: r.height };
         }
       };
       return { smile: box("😀"), party: box("🎉"), text: box("笑顔") };`,
    );
    const png = await app.screenshot("fonts-emoji-in-document");
    expect(await maxSaturation(png, boxes.smile)).toBeGreaterThan(0.5);
    expect(await maxSaturation(png, boxes.party)).toBeGreaterThan(0.5);
    expect(await maxSaturation(png, boxes.text)).toBeLessThan(0.2);
  });
});
