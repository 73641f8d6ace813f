// Scripts the editor benchmark runs inside the real web view. Plain
// JavaScript texts: they run in the page, not in the test process.

// Builds a document of about `bytes` UTF-8 bytes into window.__benchDoc:
// Japanese and English paragraphs with headings, emphasis, lists, tasks,
// quotes, code blocks, images and one table in every block of ~30 lines.
export const GENERATE_DOCUMENT = `
const [bytes, done] = arguments;
const block = (n) => [
  "## 節 " + n + " の見出し",
  "",
  "これは**性能計測**用の本文です。日本語と *English* が混ざった段落で、\`コード\` や [リンク](https://example.com/" + n + ") も含みます。",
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
  "\`\`\`ts",
  "const value = " + n + ";",
  "console.log(value);",
  "\`\`\`",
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
].join("\\n") + "\\n";
const encoder = new TextEncoder();
const parts = [];
let size = 0;
for (let n = 1; size < bytes; n++) {
  const text = block(n);
  parts.push(text);
  size += encoder.encode(text).length;
}
window.__benchDoc = parts.join("");
done({ bytes: size, lines: window.__benchDoc.split("\\n").length - 1, chars: window.__benchDoc.length });`;

// Opens window.__benchDoc in one of the editors and reports the time from
// building the state to the first painted frame:
// - "full": the program's own editor view, with a state from createEditorState;
// - "full+onChange": the same state with a change listener taking the whole
//   text, as the application shell's is, in a view laid over the first;
// - "bare": a plain Markdown editor in a view laid over the first.
// The overlays have the real editor's size and no background, so every view
// is drawn and pays for painting.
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
const state =
  kind === "bare" ? bench.createBareEditorState(text)
  : kind === "full" ? bench.createEditorState(text)
  : bench.createEditorState(text, (whole) => { window.__benchLastLength = whole.length; });
view.setState(state);
await nextFrame();
done({ openMs: performance.now() - started });`;

// Types characters one by one in the middle of every open document (taking
// turns when several are open). Before typing, each editor's syntax tree is brought to the same point (past the
// middle), as after the user has scrolled there. For each character: the
// editor's own work (the dispatch, which runs the state update and the view
// update, plus the layout measure of the next frame) and the time from the
// input to the next painted frame.
export const TYPE_IN_MIDDLE = `
const [count, done] = arguments;
const nextFrame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
const results = {};
for (const [kind, view] of Object.entries(window.__benchViews)) {
  const text = view.state.doc.toString();
  const at = text.indexOf("\\n\\n", text.length >> 1);
  view.dispatch({ selection: { anchor: at < 0 ? text.length : at }, scrollIntoView: true });
  const measured = { ms: 0 };
  const ownMeasure = view.measure;
  view.measure = function (flush) {
    const t = performance.now();
    try { return ownMeasure.call(this, flush); } finally { measured.ms += performance.now() - t; }
  };
  results[kind] = { view, at, measured, work: [], frame: [] };
}
for (let i = 0; i < 5; i++) await nextFrame();
for (const r of Object.values(results)) window.veloraBench.forceParsing(r.view, r.at + 200000, 60000);
for (let i = 0; i < 5; i++) await nextFrame();
await new Promise((r) => setTimeout(r, 500));

const chars = "日本語の入力とtyping ";
for (let i = 0; i < count; i++) {
  const ch = chars[i % chars.length];
  for (const r of Object.values(results)) {
    const head = r.view.state.selection.main.head;
    r.measured.ms = 0;
    const t0 = performance.now();
    r.view.dispatch({ changes: { from: head, insert: ch }, selection: { anchor: head + ch.length }, userEvent: "input.type", scrollIntoView: true });
    const t1 = performance.now();
    await nextFrame();
    const t2 = performance.now();
    r.work.push(t1 - t0 + r.measured.ms);
    r.frame.push(t2 - t0);
  }
}
const out = {};
for (const [kind, r] of Object.entries(results)) {
  delete r.view.measure;
  out[kind] = { work: r.work, frame: r.frame };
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
// once waited for), what one rebuild of the outline costs after a keystroke
// in the middle, and how long after a jump into the middle the lines there
// are styled (the parser has reached them and a heading line is drawn as
// one), for the program's editor and for the bare one.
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
const items = bench.documentHeadings(state);
figures.outlineMs = performance.now() - t;
figures.headings = items.length;

t = performance.now();
const parsed = bench.createBareEditorState(text);
bench.ensureSyntaxTree(parsed, text.length, 600000);
figures.fullParseMs = performance.now() - t;

const middle = text.indexOf("\\n## ", text.length >> 1) + 1;
const edited = state.update({ changes: { from: middle + 3, insert: "x" } }).state;
t = performance.now();
bench.documentHeadings(edited);
figures.rebuildAfterKeyMs = performance.now() - t;

async function stylesAfterJump(view) {
  const start = performance.now();
  view.dispatch({ selection: { anchor: middle }, effects: bench.EditorView.scrollIntoView(middle, { y: "center" }) });
  for (;;) {
    await nextFrame();
    const tree = bench.syntaxTree(view.state);
    const styled = view.dom.querySelector(".cm-velora-h2") !== null || (kindBare(view) && tree.length >= view.viewport.to);
    if (tree.length >= view.viewport.to && styled) return performance.now() - start;
    if (performance.now() - start > 60000) return NaN;
  }
}
const kindBare = (view) => view !== window.veloraEditor;

const main = window.veloraEditor;
main.setState(state);
await nextFrame(); await nextFrame();
figures.stylesAfterJumpMs = await stylesAfterJump(main);
main.setState(bench.createEditorState(""));

const box = document.createElement("div");
const rect = main.dom.getBoundingClientRect();
Object.assign(box.style, { position: "fixed", left: rect.left + "px", top: rect.top + "px",
  width: rect.width + "px", height: rect.height + "px", zIndex: 1000 });
document.body.appendChild(box);
const bare = new bench.EditorView({ state: bench.createBareEditorState(text), parent: box });
bare.dom.style.height = "100%";
await nextFrame(); await nextFrame();
figures.bareStylesAfterJumpMs = await stylesAfterJump(bare);
bare.destroy();
box.remove();
done(figures);`;
