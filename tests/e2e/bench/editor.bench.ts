// The hybrid editor against a bare Markdown editor in the real web view:
// open time, editor work per keystroke and input-to-next-frame, for
// generated documents of 1 MB and 10 MB. Prints figures; asserts nothing.
// Run with scripts/editor_bench.sh.
import { afterAll, test } from "vitest";
import { type App, launchApp, quitAll } from "../harness";
import { CLOSE_DOCUMENTS, GENERATE_DOCUMENT, LONG_DOCUMENT, OPEN_DOCUMENT, TYPE_IN_MIDDLE } from "./bench_page";

// BENCH_SIZES_MB="1" runs one size only.
const SIZES_MB = (process.env.BENCH_SIZES_MB ?? "1,10").split(",").map(Number);
const KEYSTROKES = Number(process.env.BENCH_KEYSTROKES ?? 200);
// The hybrid editor against the bare one. "full+onChange" adds what the
// application shell asks of every change, the whole text; at 10 MB that
// alone takes seconds per keystroke, so it runs only when asked for:
// BENCH_KINDS="bare,full,full+onChange" (any subset).
const ALL_KINDS = ["bare", "full", "full+onChange"] as const;
type Kind = (typeof ALL_KINDS)[number];
const KINDS = ALL_KINDS.filter((kind) => (process.env.BENCH_KINDS ?? "bare,full").split(",").includes(kind));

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

// The benchmark's own progress, on stderr, so a slow phase shows itself.
async function phase<T>(name: string, run: () => Promise<T>): Promise<T> {
  const started = Date.now();
  const result = await run();
  process.stderr.write(`  [${name}: ${((Date.now() - started) / 1000).toFixed(1)} s]\n`);
  return result;
}

async function open(app: App, kind: Kind): Promise<number> {
  const { openMs } = await phase(`open ${kind}`, () =>
    app.driver.executeAsyncScript<{ openMs: number }>(OPEN_DOCUMENT, kind),
  );
  return openMs;
}

// Each editor's turn runs in a freshly started program holding one large
// document: the web process's allocator can stall for minutes under the
// garbage of earlier large documents, which would measure nothing of the
// editors. The editors take turns in rounds so that changes in machine load
// spread over all of them.
const ROUNDS = 2;
const OPENS_PER_TURN = 3;

interface Turn {
  open: number[];
  work: number[];
  frame: number[];
}

async function startProgram(): Promise<App> {
  const app = await launchApp();
  await app.driver.manage().setTimeouts({ script: 900_000 });
  await app.driver.wait(() => app.driver.executeScript<boolean>("return !!window.veloraEditor;"), 30_000);
  // The sidebars go: the outline list of a 10 MB document re-renders thousands
  // of entries at each rebuild, which is the sidebar's cost, not the editor's.
  // The outline itself is still extracted, as in use.
  await app.driver.executeScript(
    "const s = window.veloraStores.layout.getState(); s.setLeftSidebarOpen(false); s.setRightSidebarOpen(false);",
  );
  return app;
}

async function typeIn(app: App, kind: Kind, count: number): Promise<{ work: number[]; frame: number[] }> {
  const typed = await phase(`type ${count} in ${kind}`, () =>
    app.driver.executeAsyncScript<Record<string, { work: number[]; frame: number[] }>>(TYPE_IN_MIDDLE, count),
  );
  await app.driver.executeAsyncScript(CLOSE_DOCUMENTS);
  return typed[kind];
}

/** One editor's turn: warmed up on a small document, then opened and typed in. */
async function turn(kind: Kind, bytes: number, keystrokes: number): Promise<Turn> {
  const app = await startProgram();
  try {
    await app.driver.executeAsyncScript(GENERATE_DOCUMENT, 20_000);
    await open(app, kind);
    await typeIn(app, kind, 10);
    await app.driver.executeAsyncScript(GENERATE_DOCUMENT, bytes);
    // Opening is quick, and its time swings with the garbage collector:
    // the document is opened a few times and every time is kept.
    const opens: number[] = [];
    for (let i = 1; i < OPENS_PER_TURN; i++) {
      opens.push(await open(app, kind));
      await app.driver.executeAsyncScript(CLOSE_DOCUMENTS);
    }
    opens.push(await open(app, kind));
    return { open: opens, ...(await typeIn(app, kind, keystrokes)) };
  } finally {
    await app.quit();
  }
}

async function measure(bytes: number, keystrokes: number): Promise<Record<Kind, Figures>> {
  const samples = {} as Record<Kind, Turn>;
  for (const kind of KINDS) samples[kind] = { open: [], work: [], frame: [] };
  for (let round = 0; round < ROUNDS; round++) {
    for (const kind of KINDS) {
      const { open: opens, work, frame } = await turn(kind, bytes, Math.ceil(keystrokes / ROUNDS));
      samples[kind].open.push(...opens);
      samples[kind].work.push(...work);
      samples[kind].frame.push(...frame);
    }
  }
  const figures = {} as Record<Kind, Figures>;
  for (const kind of KINDS) {
    const { open: opens, work, frame } = samples[kind];
    figures[kind] = {
      openMs: Math.min(...opens),
      workMedian: quantile(work, 0.5),
      workP95: quantile(work, 0.95),
      frameMedian: quantile(frame, 0.5),
      frameP95: quantile(frame, 0.95),
    };
  }
  return figures;
}

// A figure that never came (a wait that ran out) arrives as null.
const ms = (value: number | null) => (value === null || Number.isNaN(value) ? "n/a" : value.toFixed(2)).padStart(9);

function report(sizeMb: number, info: { bytes: number; lines: number }, figures: Partial<Record<Kind, Figures>>): void {
  const rows = [
    `editor benchmark: ${sizeMb} MB (${info.bytes} bytes, ${info.lines} lines), ${KEYSTROKES} keystrokes in the middle, ${ROUNDS} rounds`,
    `                  open-best work-med  work-p95  frame-med frame-p95  (ms)`,
  ];
  for (const kind of KINDS) {
    const f = figures[kind]!;
    rows.push(`  ${kind.padEnd(14)} ${ms(f.openMs)} ${ms(f.workMedian)} ${ms(f.workP95)} ${ms(f.frameMedian)} ${ms(f.frameP95)}`);
  }
  for (const kind of KINDS) {
    if (kind === "bare" || !figures.bare) continue;
    const ratio = (key: keyof Figures) => (figures[kind]![key] / figures.bare![key]).toFixed(2).padStart(8) + "x";
    const label = `${kind}/bare`.padEnd(19);
    rows.push(`  ${label}${ratio("openMs")} ${ratio("workMedian")} ${ratio("workP95")} ${ratio("frameMedian")} ${ratio("frameP95")}`);
  }
  console.log(rows.join("\n"));
}

test("editor against a bare Markdown editor", async () => {
  for (const sizeMb of SIZES_MB) {
    const bytes = sizeMb * 1024 * 1024;
    const info = await documentInfo(bytes);
    report(sizeMb, info, await measure(bytes, KEYSTROKES));
  }
});

// BENCH_LONG_SIZES_MB="2" runs one size only; "" skips the long-document figures.
const LONG_SIZES_MB = (process.env.BENCH_LONG_SIZES_MB ?? "2,10").split(",").filter(Boolean).map(Number);

interface LongFigures {
  headings: number;
  stateMs: number;
  outlineMs: number;
  fullParseMs: number;
  rebuildAfterKeyMs: number;
  stylesAfterJumpMs: number;
  bareStylesAfterJumpMs: number;
}

test("long documents: outline, rebuild after a keystroke, styles after a jump", async () => {
  const rows = ["long documents (ms)        state   outline  full-parse  rebuild/key  styles-after-jump  bare-styles-after-jump"];
  for (const sizeMb of LONG_SIZES_MB) {
    const app = await startProgram();
    try {
      await app.driver.executeAsyncScript(GENERATE_DOCUMENT, sizeMb * 1024 * 1024);
      const f = await phase(`long document ${sizeMb} MB`, () => app.driver.executeAsyncScript<LongFigures>(LONG_DOCUMENT));
      rows.push(
        `  ${`${sizeMb} MB, ${f.headings} headings`.padEnd(22)}${ms(f.stateMs)} ${ms(f.outlineMs)} ${ms(f.fullParseMs)}   ${ms(f.rebuildAfterKeyMs)}   ${ms(f.stylesAfterJumpMs)}          ${ms(f.bareStylesAfterJumpMs)}`,
      );
    } finally {
      await app.quit();
    }
  }
  console.log(rows.join("\n"));
});

/** The size and line count of the generated document of about `bytes` bytes. */
async function documentInfo(bytes: number): Promise<{ bytes: number; lines: number }> {
  const app = await startProgram();
  try {
    return await app.driver.executeAsyncScript<{ bytes: number; lines: number }>(GENERATE_DOCUMENT, bytes);
  } finally {
    await app.quit();
  }
}
