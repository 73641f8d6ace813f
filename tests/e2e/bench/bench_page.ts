// Scripts the editor benchmark runs inside the real web view. Plain
// JavaScript texts: they run in the page, not in the test process.

// A document of about `bytes` UTF-8 bytes: Japanese and English paragraphs
// with headings, emphasis, lists, tasks, quotes, code blocks, images and one
// table in every block of ~30 lines. Runs in the test process (to write the
// file the application opens) and, through GENERATE_DOCUMENT, in the page.
export function generateDocument(bytes: number): { text: string; bytes: number; lines: number } {
  const block = (n: number) =>
    [
      "## 節 " + n + " の見出し",
      "",
      "これは**性能計測**用の本文です。日本語と *English* が混ざった段落で、`コード` や [リンク](https://example.com/" + n + ") も含みます。",
      "The quick brown fox jumps over the lazy dog, with **strong text**, *emphasis* and ~~strike~~ in block " + n + ".",
      "",
      "- 箇条書きの項目 " + n,
      "- 二つ目の項目",
      "  - 入れ子の項目",
      "- [ ] 未完了のタスク",
      "- [x] 完了したタスク",
      "",
      "1. 番号付きの項目",
      "2. もう一つの項目",
      "",
      "> 引用ブロックの一行目です。",
      "> 二行目は English で続きます。",
      "",
      "```ts",
      "const value = " + n + ";",
      "console.log(value);",
      "```",
      "",
      "| 名前 | 値 | 備考 |",
      "| --- | --- | --- |",
      "| りんご | " + n + " | 赤い果物 |",
      "| banana | 2 | yellow |",
      "",
      "![図 " + n + "](/sample.svg)",
      "",
      "### 小節 " + n,
      "",
    ].join("\n") + "\n";
  const encoder = new TextEncoder();
  const parts: string[] = [];
  let size = 0;
  for (let n = 1; size < bytes; n++) {
    const text = block(n);
    parts.push(text);
    size += encoder.encode(text).length;
  }
  const text = parts.join("");
  return { text, bytes: size, lines: text.split("\n").length - 1 };
}

// The same document built in the page, into window.__benchDoc.
export const GENERATE_DOCUMENT = `
const [bytes, done] = arguments;
const { text, ...info } = (${generateDocument.toString()})(bytes);
window.__benchDoc = text;
done({ ...info, chars: text.length });`;

// Opens window.__benchDoc in one of the editors and reports the time from
// building the state to the first painted frame:
// - "full": the program's own editor view, with a state from
//   createEditorState and no application behind it;
// - "bare": a plain Markdown editor in a view laid over the first.
// The overlay has the real editor's size and no background, so the view is
// drawn and pays for painting. (The whole application, "full+onChange",
// opens its file itself: see editor.bench.ts.)
export const OPEN_DOCUMENT = `
const [kind, done] = arguments;
const nextFrame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
const bench = window.veloraBench;
const views = (window.__benchViews ??= {});
let view = window.veloraEditor;
if (kind !== "full") {
  const rect = window.veloraEditor.dom.getBoundingClientRect();
  const box = document.createElement("div");
  box.className = "bench-overlay";
  Object.assign(box.style, { position: "fixed", left: rect.left + "px", top: rect.top + "px",
    width: rect.width + "px", height: rect.height + "px", zIndex: 1000, pointerEvents: "none" });
  document.body.appendChild(box);
  view = new bench.EditorView({ state: bench.createBareEditorState(""), parent: box });
  view.dom.style.height = "100%";
}
views[kind] = view;
await nextFrame();
const started = performance.now();
const text = window.__benchDoc;
const state = kind === "bare" ? bench.createBareEditorState(text) : bench.createEditorState(text);
view.setState(state);
await nextFrame();
done({ openMs: performance.now() - started });`;

// Types characters one by one in the middle of every open document (taking
// turns when several are open). Before typing, each editor's syntax tree is
// brought to the same point (past the middle), as after the user has
// scrolled there; the first `warmUp` keystrokes are typed but not kept. For
// each kept character: the editor's work, cut into the steps the key goes
// through; "painted", the time from the input to the end of the frame that
// draws it (the first animation frame after the key and its drawing: a timer
// set in that frame runs once the frame is done); and "frame", the time to
// the animation frame after that one, an upper bound that always holds a
// whole frame interval more. Each key comes after a random pause of up to a
// frame: keys typed in step with the frames would all land at the same
// point of one and wait the same, longest, time for the next.
//
// The steps, in ms: "state" builds the next editor state (every state
// field, the parser's slice among them); "plugins" updates the view plugins
// (decorations, counts, scheduling); "view" is the rest of the view update
// (the drawn lines, the height map); "listeners" runs the update listeners
// (in the application: the unsaved mark, the tab, the outline's timer);
// "render" is what the store notifications leave for the microtasks after
// the dispatch (the application's React updates); "measure" is the layout
// read and write of the next frame; "outline" rebuilds the outline as its
// timer would 200 ms after the key (a user typing slower than that pays it
// per key), with the panel's redraw. "work" is their sum.
export const STEPS = ["state", "plugins", "view", "listeners", "render", "measure", "outline"] as const;
export const TYPE_IN_MIDDLE = `
const [count, warmUp, done] = arguments;
const nextFrame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
const bench = window.veloraBench;
const now = () => performance.now();
const results = {};
for (const [kind, view] of Object.entries(window.__benchViews)) {
  const text = view.state.doc.toString();
  const at = text.indexOf("\\n\\n", text.length >> 1);
  view.dispatch({ selection: { anchor: at < 0 ? text.length : at }, scrollIntoView: true });
  const marks = {};
  const mark = (name) => () => { marks[name] = now(); };
  const plugin = (name) => bench.ViewPlugin.define(() => ({ update: mark(name) }));
  view.dispatch({ effects: bench.StateEffect.appendConfig.of([
    bench.Prec.highest([plugin("pluginsFrom"), bench.EditorView.updateListener.of(mark("listenersFrom"))]),
    bench.Prec.lowest([plugin("pluginsTo"), bench.EditorView.updateListener.of(mark("listenersTo"))]),
  ]) });
  const measured = { ms: 0 };
  const ownMeasure = view.measure;
  view.measure = function (flush) {
    const t = now();
    try { return ownMeasure.call(this, flush); } finally { measured.ms += now() - t; }
  };
  const steps = {};
  for (const step of ${JSON.stringify(STEPS)}) steps[step] = [];
  results[kind] = { view, at, marks, measured, steps, work: [], frame: [], painted: [], app: view === window.veloraEditor && kind !== "full" };
}
for (let i = 0; i < 5; i++) await nextFrame();
for (const r of Object.values(results)) bench.forceParsing(r.view, r.at + 200000, 60000);
for (let i = 0; i < 5; i++) await nextFrame();
await new Promise((r) => setTimeout(r, 500));

const chars = "日本語の入力とtyping ";
for (let i = 0; i < warmUp + count; i++) {
  const ch = chars[i % chars.length];
  for (const r of Object.values(results)) {
    await new Promise((r) => setTimeout(r, Math.random() * 16));
    const head = r.view.state.selection.main.head;
    r.measured.ms = 0;
    const t0 = now();
    const tr = r.view.state.update({ changes: { from: head, insert: ch }, selection: { anchor: head + ch.length }, userEvent: "input.type", scrollIntoView: true });
    // A transaction builds its state when first asked for it.
    void tr.state;
    const t1 = now();
    r.view.dispatch(tr);
    const t2 = now();
    for (let k = 0; k < 3; k++) await Promise.resolve();
    const t3 = now();
    let painted = 0;
    const drawn = new Promise((r) => requestAnimationFrame(() => setTimeout(() => { painted = now(); r(); }, 0)));
    await nextFrame();
    const t4 = now();
    await drawn;
    let outline = 0;
    if (r.app) {
      bench.rebuildOutline(r.view);
      // The outline panel draws again in the microtasks after the store's change.
      for (let k = 0; k < 3; k++) await Promise.resolve();
      outline = now() - t4;
    }
    if (i < warmUp) continue;
    const m = r.marks;
    const plugins = m.pluginsTo - m.pluginsFrom;
    const listeners = m.listenersTo - m.listenersFrom;
    const step = { state: t1 - t0, plugins, view: t2 - t1 - plugins - listeners, listeners, render: t3 - t2, measure: r.measured.ms, outline };
    let work = 0;
    for (const [name, ms] of Object.entries(step)) { r.steps[name].push(ms); work += ms; }
    r.work.push(work);
    r.frame.push(t4 - t0);
    r.painted.push(painted - t0);
  }
}
const out = {};
for (const [kind, r] of Object.entries(results)) {
  delete r.view.measure;
  out[kind] = { work: r.work, frame: r.frame, painted: r.painted, steps: r.steps };
}
done(out);`;

// Closes what OPEN_DOCUMENT opened; the program's own editor is left with
// an empty text, so that no large document stays in memory.
export const CLOSE_DOCUMENTS = `
const done = arguments[0];
for (const [kind, view] of Object.entries(window.__benchViews ?? {})) {
  if (kind === "full") view.setState(window.veloraBench.createEditorState(""));
  else view.destroy();
}
document.querySelectorAll(".bench-overlay").forEach((box) => box.remove());
window.__benchViews = {};
done(null);`;

// Long documents, in the program's own editor: how long until the outline
// lists every heading of window.__benchDoc once its editor state is built
// (beside it the time the parser needs to reach the end, which the outline
// once waited for), what one rebuild of the outline's list costs after a
// keystroke in the middle (the panel's redraw is in the per-key figures),
// and how long after a jump into the middle the heading there is styled,
// for the program's editor (beside the time its parser takes to reach the
// drawn lines, which styles once waited for) and for the bare one (styled
// by its parser).
export const LONG_DOCUMENT = `
const done = arguments[0];
const nextFrame = () => new Promise((r) => requestAnimationFrame(r));
const bench = window.veloraBench;
const text = window.__benchDoc;
const figures = {};

let t = performance.now();
const state = bench.createEditorState(text);
figures.stateMs = performance.now() - t;
t = performance.now();
const items = bench.headingList(state);
figures.outlineMs = performance.now() - t;
figures.headings = items.length;

t = performance.now();
const parsed = bench.createBareEditorState(text);
bench.ensureSyntaxTree(parsed, text.length, 600000);
figures.fullParseMs = performance.now() - t;

const middle = text.indexOf("\\n## ", text.length >> 1) + 1;
// The outline's rebuild after a keystroke in a heading there. One rebuild
// takes less than the clock's whole millisecond here: the figure is the
// mean over a row of keystrokes, the median over a few rows (a row that a
// garbage collection falls into stands out).
const rowMeans = [];
for (let row = 0, keyed = state; row < 5; row++) {
  const edited = [];
  for (let i = 0; i < 20; i++) edited.push((keyed = keyed.update({ changes: { from: middle + 3, insert: "x" } }).state));
  t = performance.now();
  for (const s of edited) bench.headingList(s);
  rowMeans.push((performance.now() - t) / edited.length);
}
figures.rebuildAfterKeyMs = rowMeans.sort((a, b) => a - b)[rowMeans.length >> 1];

// A jump into the middle: how long until the first frame is drawn, until
// the jumped-to heading's line is drawn as a heading (\`styledLine\`), and
// until the parser's tree reaches the drawn lines, which is when styles came
// before the lines were drawn from a provisional parse. Styles come at the
// latest with the parser.
async function afterJump(view, styledLine) {
  const start = performance.now();
  view.dispatch({ selection: { anchor: middle }, effects: bench.EditorView.scrollIntoView(middle, { y: "center" }) });
  let firstFrameMs = NaN;
  let stylesMs = NaN;
  for (;;) {
    await nextFrame();
    const now = performance.now() - start;
    if (Number.isNaN(firstFrameMs)) firstFrameMs = now;
    if (Number.isNaN(stylesMs) && styledLine(view)) stylesMs = now;
    if (bench.syntaxTree(view.state).length >= view.viewport.to) {
      return { firstFrameMs, stylesMs: Number.isNaN(stylesMs) ? now : stylesMs, parserMs: now };
    }
    if (now > 60000) return { firstFrameMs, stylesMs, parserMs: NaN };
  }
}
const headingDrawn = (view) => {
  const { node } = view.domAtPos(middle);
  const line = (node.nodeType === 1 ? node : node.parentElement)?.closest(".cm-line");
  return !!line && line.classList.contains("cm-velora-h2");
};

const main = window.veloraEditor;
main.setState(state);
await nextFrame(); await nextFrame();
const jumped = await afterJump(main, headingDrawn);
figures.firstFrameAfterJumpMs = jumped.firstFrameMs;
figures.stylesAfterJumpMs = jumped.stylesMs;
figures.parserAfterJumpMs = jumped.parserMs;
main.setState(bench.createEditorState(""));

const box = document.createElement("div");
const rect = main.dom.getBoundingClientRect();
Object.assign(box.style, { position: "fixed", left: rect.left + "px", top: rect.top + "px",
  width: rect.width + "px", height: rect.height + "px", zIndex: 1000 });
document.body.appendChild(box);
const bare = new bench.EditorView({ state: bench.createBareEditorState(text), parent: box });
bare.dom.style.height = "100%";
await nextFrame(); await nextFrame();
figures.bareStylesAfterJumpMs = (await afterJump(bare, () => false)).stylesMs;
bare.destroy();
box.remove();
done(figures);`;
