// The hybrid editor against a bare Markdown editor in the real web view:
// open time, editor work per keystroke and input-to-next-frame, for
// generated documents of 1 MB and 10 MB. Prints figures; asserts nothing.
// Run with scripts/editor_bench.sh.
import { afterAll, test } from "vitest";
import { type App, launchApp, quitAll } from "../harness";
import { CLOSE_OVERLAYS, GENERATE_DOCUMENT, OPEN_DOCUMENT, TYPE_IN_MIDDLE } from "./bench_page";

// BENCH_SIZES_MB="1" runs one size only.
const SIZES_MB = (process.env.BENCH_SIZES_MB ?? "1,10").split(",").map(Number);
const KEYSTROKES = 200;
// The hybrid editor against the bare one; "full+onChange" adds what the
// application shell asks of every change: the whole text.
const KINDS = ["bare", "full", "full+onChange"] as const;
type Kind = (typeof KINDS)[number];

interface Figures {
  openMs: number;
  workMedian: number;
  workP95: number;
  frameMedian: number;
  frameP95: number;
}

afterAll(quitAll);

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function open(app: App, kind: Kind): Promise<number> {
  const { openMs } = await app.driver.executeAsyncScript<{ openMs: number }>(OPEN_DOCUMENT, kind);
  return openMs;
}

// Opens the current document in both editors, then types in both by turns.
async function measure(app: App, keystrokes: number): Promise<Record<Kind, Figures>> {
  const openMs = {} as Record<Kind, number>;
  for (const kind of KINDS) openMs[kind] = await open(app, kind);
  const typed = await app.driver.executeAsyncScript<Record<Kind, { work: number[]; frame: number[] }>>(
    TYPE_IN_MIDDLE,
    keystrokes,
  );
  await app.driver.executeAsyncScript(CLOSE_OVERLAYS);
  const figures = {} as Record<Kind, Figures>;
  for (const kind of KINDS) {
    const { work, frame } = typed[kind];
    figures[kind] = {
      openMs: openMs[kind],
      workMedian: quantile(work, 0.5),
      workP95: quantile(work, 0.95),
      frameMedian: quantile(frame, 0.5),
      frameP95: quantile(frame, 0.95),
    };
  }
  return figures;
}

const ms = (value: number) => value.toFixed(2).padStart(9);

function report(sizeMb: number, info: { bytes: number; lines: number }, figures: Record<Kind, Figures>): void {
  const rows = [
    `editor benchmark: ${sizeMb} MB (${info.bytes} bytes, ${info.lines} lines), ${KEYSTROKES} keystrokes in the middle, by turns`,
    `                   open(ms)  work-med  work-p95  frame-med frame-p95`,
  ];
  for (const kind of KINDS) {
    const f = figures[kind];
    rows.push(`  ${kind.padEnd(14)} ${ms(f.openMs)} ${ms(f.workMedian)} ${ms(f.workP95)} ${ms(f.frameMedian)} ${ms(f.frameP95)}`);
  }
  for (const kind of ["full", "full+onChange"] as const) {
    const ratio = (key: keyof Figures) => (figures[kind][key] / figures.bare[key]).toFixed(2).padStart(8) + "x";
    const label = `${kind}/bare`.padEnd(19);
    rows.push(`  ${label}${ratio("openMs")} ${ratio("workMedian")} ${ratio("workP95")} ${ratio("frameMedian")} ${ratio("frameP95")}`);
  }
  console.log(rows.join("\n"));
}

test("editor against a bare Markdown editor", async () => {
  const app = await launchApp();
  await app.driver.manage().setTimeouts({ script: 900_000 });
  await app.driver.wait(() => app.driver.executeScript<boolean>("return !!window.veloraEditor;"), 30_000);
  // Warm both code paths up on a small document first.
  await app.driver.executeAsyncScript(GENERATE_DOCUMENT, 20_000);
  await measure(app, 20);

  for (const sizeMb of SIZES_MB) {
    const info = await app.driver.executeAsyncScript<{ bytes: number; lines: number }>(
      GENERATE_DOCUMENT,
      sizeMb * 1024 * 1024,
    );
    report(sizeMb, info, await measure(app, KEYSTROKES));
  }
  await app.quit();
});
