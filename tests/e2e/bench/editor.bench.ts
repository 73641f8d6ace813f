// The editor in the real web view against a bare Markdown editor: editor
// work per keystroke, cut into its steps, input to the frame that draws it
// and to the frame after, for generated documents of 1, 3 and 10 MB; open
// time for the editors opened by the benchmark itself. Prints figures,
// ratios and the machine's load beside them; asserts nothing. Run with
// scripts/editor_bench.sh; for the per-key figures alone:
// scripts/editor_bench.sh -t "per key".
import { rmSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { afterAll, test } from "vitest";
import { type App, type LaunchOptions, launchApp, makeTempDir, quitAll } from "../harness";
import {
  CLOSE_DOCUMENTS,
  GENERATE_DOCUMENT,
  LONG_DOCUMENT,
  OPEN_DOCUMENT,
  STEPS,
  TYPE_IN_MIDDLE,
  generateDocument,
} from "./bench_page";

// BENCH_SIZES_MB="1" runs one size only.
const SIZES_MB = (process.env.BENCH_SIZES_MB ?? "1,3,10").split(",").map(Number);
// Kept keystrokes per run, spread over its rounds.
const KEYSTROKES = Number(process.env.BENCH_KEYSTROKES ?? 200);
// Whole measurements per size; the figures are given per run and as the
// median and spread over the runs (the machine is shared and noisy).
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
// The kinds side by side:
// - "full+onChange": the whole application as a user types into it: the
//   program opens the document as a file named on its command line, and
//   every keystroke goes through the application's own change path (the
//   unsaved mark, the tab, the counts and the status bar, the find field,
//   the caret-line anchor, the outline);
// - "full": the program's editor with a state of its own, no document and
//   no tab behind it;
// - "bare": a plain Markdown editor.
// BENCH_KINDS="bare,full,full+onChange" (any subset).
const ALL_KINDS = ["bare", "full", "full+onChange"] as const;
type Kind = (typeof ALL_KINDS)[number];
const KINDS = ALL_KINDS.filter((kind) => (process.env.BENCH_KINDS ?? "bare,full+onChange").split(",").includes(kind));
// The application's keystrokes typed before the kept ones: the editors the
// benchmark opens itself are warmed up on a small document instead.
const APP_WARM_UP_KEYS = 10;

type Step = (typeof STEPS)[number];

interface Figures {
  openMs: number;
  workMedian: number;
  workP95: number;
  paintedMedian: number;
  paintedP95: number;
  frameMedian: number;
  frameP95: number;
}
const FIGURE_NAMES: (keyof Figures)[] = [
  "openMs",
  "workMedian",
  "workP95",
  "paintedMedian",
  "paintedP95",
  "frameMedian",
  "frameP95",
];

interface RunFigures {
  load: string;
  figures: Record<Kind, Figures>;
  steps: Record<Kind, Record<Step, number>>;
}

afterAll(quitAll);

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

const loadNow = () => loadavg().map((l) => l.toFixed(2)).join(" ");

// The benchmark's own progress, on stderr, so a slow phase shows itself.
async function phase<T>(name: string, run: () => Promise<T>): Promise<T> {
  const started = Date.now();
  const result = await run();
  process.stderr.write(`  [${name}: ${((Date.now() - started) / 1000).toFixed(1)} s, load ${loadNow()}]\n`);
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
  painted: number[];
  frame: number[];
  steps: Record<Step, number[]>;
}

async function startProgram(options: LaunchOptions = {}): Promise<App> {
  const app = await launchApp(options);
  await app.driver.manage().setTimeouts({ script: 900_000 });
  await app.driver.wait(() => app.driver.executeScript<boolean>("return !!window.veloraEditor;"), 30_000);
  // The explorer goes. The outline stays open, as a user has it: it draws
  // only the entries in view, and its rebuild and redraw are the per-key
  // "outline" step (it was hidden while it drew every entry).
  await app.driver.executeScript("window.veloraStores.layout.getState().setLeftSidebarOpen(false);");
  return app;
}

type Typed = Omit<Turn, "open">;

async function typeIn(app: App, kind: Kind, count: number, warmUp: number): Promise<Typed> {
  const typed = await phase(`type ${count} in ${kind}`, () =>
    app.driver.executeAsyncScript<Record<string, Typed>>(TYPE_IN_MIDDLE, count, warmUp),
  );
  return typed[kind];
}

/** An editor opened by the benchmark: warmed up on a small document, then opened and typed in. */
async function editorTurn(kind: Kind, bytes: number, keystrokes: number): Promise<Turn> {
  const app = await startProgram();
  try {
    await app.driver.executeAsyncScript(GENERATE_DOCUMENT, 20_000);
    await open(app, kind);
    await typeIn(app, kind, 10, 0);
    await app.driver.executeAsyncScript(CLOSE_DOCUMENTS);
    await app.driver.executeAsyncScript(GENERATE_DOCUMENT, bytes);
    // Opening is quick, and its time swings with the garbage collector:
    // the document is opened a few times and every time is kept.
    const opens: number[] = [];
    for (let i = 1; i < OPENS_PER_TURN; i++) {
      opens.push(await open(app, kind));
      await app.driver.executeAsyncScript(CLOSE_DOCUMENTS);
    }
    opens.push(await open(app, kind));
    return { open: opens, ...(await typeIn(app, kind, keystrokes, 0)) };
  } finally {
    await app.quit();
  }
}

/** The whole application: the document is a file the program opens at start, as a user's would be. */
async function applicationTurn(text: string, keystrokes: number): Promise<Turn> {
  const dir = makeTempDir("velora-bench-");
  const path = join(dir, "計測.md");
  writeFileSync(path, text);
  const app = await startProgram({ args: [path] });
  try {
    await phase("application opens the file", () =>
      app.driver.wait(
        () => app.driver.executeScript<boolean>("return window.veloraEditor?.state.doc.length === arguments[0];", text.length),
        120_000,
      ),
    );
    await app.driver.executeScript("window.__benchViews = { 'full+onChange': window.veloraEditor };");
    return { open: [], ...(await typeIn(app, "full+onChange", keystrokes, APP_WARM_UP_KEYS)) };
  } finally {
    await app.quit();
    rmSync(dir, { recursive: true, force: true });
  }
}

function emptyTurn(): Turn {
  const steps = {} as Record<Step, number[]>;
  for (const step of STEPS) steps[step] = [];
  return { open: [], work: [], painted: [], frame: [], steps };
}

async function measureRun(bytes: number, text: string, keystrokes: number): Promise<RunFigures> {
  const load = loadNow();
  const samples = {} as Record<Kind, Turn>;
  for (const kind of KINDS) samples[kind] = emptyTurn();
  for (let round = 0; round < ROUNDS; round++) {
    for (const kind of KINDS) {
      const perTurn = Math.ceil(keystrokes / ROUNDS);
      const turn = kind === "full+onChange" ? await applicationTurn(text, perTurn) : await editorTurn(kind, bytes, perTurn);
      const into = samples[kind];
      into.open.push(...turn.open);
      into.work.push(...turn.work);
      into.painted.push(...turn.painted);
      into.frame.push(...turn.frame);
      for (const step of STEPS) into.steps[step].push(...turn.steps[step]);
    }
  }
  const figures = {} as Record<Kind, Figures>;
  const steps = {} as Record<Kind, Record<Step, number>>;
  for (const kind of KINDS) {
    const { open: opens, work, painted, frame } = samples[kind];
    figures[kind] = {
      openMs: opens.length ? Math.min(...opens) : NaN,
      workMedian: quantile(work, 0.5),
      workP95: quantile(work, 0.95),
      paintedMedian: quantile(painted, 0.5),
      paintedP95: quantile(painted, 0.95),
      frameMedian: quantile(frame, 0.5),
      frameP95: quantile(frame, 0.95),
    };
    steps[kind] = {} as Record<Step, number>;
    for (const step of STEPS) steps[kind][step] = quantile(samples[kind].steps[step], 0.5);
  }
  return { load: `${load} .. ${loadNow()}`, figures, steps };
}

// A figure that never came (a wait that ran out, an open not timed) shows as n/a.
const ms = (value: number | null) => (value === null || Number.isNaN(value) ? "n/a" : value.toFixed(2)).padStart(9);

const HEADER = `                  open-best  work-med  work-p95 paint-med paint-p95 frame-med frame-p95  (ms)`;

function runRows(run: RunFigures, index: number): string[] {
  const rows = [`run ${index + 1} (load average at start .. end: ${run.load})`, HEADER];
  for (const kind of KINDS) {
    const f = run.figures[kind];
    rows.push(`  ${kind.padEnd(15)}${FIGURE_NAMES.map((name) => ms(f[name])).join(" ")}`);
  }
  rows.push(`  steps, median (ms)   ${STEPS.map((s) => s.padStart(9)).join(" ")}`);
  for (const kind of KINDS) {
    rows.push(`  ${kind.padEnd(19)} ${STEPS.map((s) => ms(run.steps[kind][s])).join(" ")}`);
  }
  return rows;
}

/** Median and spread over the runs, as "median [min-max]". */
function spread(values: number[], format: (v: number) => string): string {
  const finite = values.filter(Number.isFinite);
  if (!finite.length) return "n/a".padStart(25);
  const text = `${format(quantile(finite, 0.5))} [${format(Math.min(...finite))}-${format(Math.max(...finite))}]`;
  return text.padStart(25);
}

function summaryRows(runs: RunFigures[]): string[] {
  const rows = [`over ${runs.length} runs: median [min-max]`, `                 ${FIGURE_NAMES.map((n) => n.padStart(25)).join("")}`];
  for (const kind of KINDS) {
    const cells = FIGURE_NAMES.map((name) => spread(runs.map((r) => r.figures[kind][name]), (v) => v.toFixed(1)));
    rows.push(`  ${kind.padEnd(15)}${cells.join("")}`);
  }
  for (const kind of KINDS) {
    if (kind === "bare" || !KINDS.includes("bare")) continue;
    const cells = FIGURE_NAMES.map((name) =>
      spread(runs.map((r) => r.figures[kind][name] / r.figures.bare[name]), (v) => v.toFixed(2) + "x"),
    );
    rows.push(`  ${`${kind}/bare`.padEnd(15)}${cells.join("")}`);
  }
  return rows;
}

function medianOverRuns(runs: RunFigures[], kind: Kind, name: keyof Figures): number {
  return quantile(runs.map((r) => r.figures[kind][name]), 0.5);
}

test("editor against a bare Markdown editor, per key", async () => {
  const curve: { sizeMb: number; runs: RunFigures[] }[] = [];
  for (const sizeMb of SIZES_MB) {
    const bytes = sizeMb * 1024 * 1024;
    const doc = generateDocument(bytes);
    const runs: RunFigures[] = [];
    for (let run = 0; run < RUNS; run++) runs.push(await measureRun(bytes, doc.text, KEYSTROKES));
    const rows = [
      `editor benchmark: ${sizeMb} MB (${doc.bytes} bytes, ${doc.lines} lines), ${KEYSTROKES} keystrokes in the middle per run, ${RUNS} runs of ${ROUNDS} rounds`,
      ...runs.flatMap(runRows),
      ...summaryRows(runs),
    ];
    console.log(rows.join("\n"));
    curve.push({ sizeMb, runs });
  }
  // The cost curve: how the per-key figures grow with the document, each
  // size against the smallest.
  const rows = [`cost curve (median over runs, ms; ratio to ${curve[0].sizeMb} MB), load now ${loadNow()}`];
  for (const kind of KINDS) {
    for (const name of ["workMedian", "workP95", "paintedMedian", "paintedP95", "frameMedian", "frameP95"] as const) {
      const base = medianOverRuns(curve[0].runs, kind, name);
      const cells = curve.map(({ sizeMb, runs }) => {
        const value = medianOverRuns(runs, kind, name);
        return `${sizeMb} MB ${value.toFixed(1)} (${(value / base).toFixed(2)}x)`.padEnd(24);
      });
      rows.push(`  ${kind.padEnd(15)}${name.padEnd(14)}${cells.join("")}`);
    }
  }
  console.log(rows.join("\n"));
  // Three sizes, several runs, each turn in a fresh program: hours on a busy machine.
}, 4 * 3_600_000);

// BENCH_LONG_SIZES_MB="2" runs one size only; "" skips the long-document figures.
const LONG_SIZES_MB = (process.env.BENCH_LONG_SIZES_MB ?? "2,10").split(",").filter(Boolean).map(Number);

interface LongFigures {
  headings: number;
  stateMs: number;
  outlineMs: number;
  fullParseMs: number;
  rebuildAfterKeyMs: number;
  firstFrameAfterJumpMs: number;
  stylesAfterJumpMs: number;
  parserAfterJumpMs: number;
  bareStylesAfterJumpMs: number;
}

test("long documents: outline, rebuild after a keystroke, styles after a jump", async () => {
  // After a jump: the first frame drawn, the styles now, beside the parser
  // reaching the drawn lines (when styles came before the provisional
  // parse), and the bare editor's styles.
  const rows = [
    "long documents (ms)        state   outline  full-parse  rebuild/key  first-frame-after-jump  styles-after-jump  (parser-reaches-view)  bare-styles-after-jump",
  ];
  for (const sizeMb of LONG_SIZES_MB) {
    const app = await startProgram();
    try {
      await app.driver.executeAsyncScript(GENERATE_DOCUMENT, sizeMb * 1024 * 1024);
      const f = await phase(`long document ${sizeMb} MB`, () => app.driver.executeAsyncScript<LongFigures>(LONG_DOCUMENT));
      rows.push(
        `  ${`${sizeMb} MB, ${f.headings} headings`.padEnd(22)}${ms(f.stateMs)} ${ms(f.outlineMs)} ${ms(f.fullParseMs)}   ${ms(f.rebuildAfterKeyMs)}   ${ms(f.firstFrameAfterJumpMs)}               ${ms(f.stylesAfterJumpMs)}          ${ms(f.parserAfterJumpMs)}              ${ms(f.bareStylesAfterJumpMs)}`,
      );
    } finally {
      await app.quit();
    }
  }
  console.log(rows.join("\n"));
});
