// The look of the hybrid view: the editor's own parts, then the classes that
// the live-preview layers put on text, lines and widgets. Everything refers
// to design tokens, so the light/dark switch and the size settings restyle
// the editor without touching it.
import { EditorView } from "@codemirror/view";

const border = "1px solid var(--border)";

const editorParts = {
  "&": {
    height: "100%",
    fontSize: "var(--fs-body)",
    color: "var(--text-primary)",
    backgroundColor: "var(--bg-primary)",
  },
  // The editor is the page's main surface; a focus frame around it would
  // only add noise.
  "&.cm-focused": { outline: "none" },
  // Side padding and the content's maximum width centre a text column of at
  // most --measure with at least 32px on either side.
  ".cm-scroller": {
    overflow: "auto",
    fontFamily: "var(--jp-en)",
    lineHeight: "var(--lh-body)",
    paddingLeft: "max(32px, calc(50% - 370px))",
    paddingRight: "max(32px, calc(50% - 370px))",
  },
  ".cm-content": {
    maxWidth: "var(--measure)",
    width: "100%",
    margin: "0",
    padding: "24px 0",
    caretColor: "var(--text-primary)",
  },
  ".cm-cursor, .cm-dropCursor": { borderLeftColor: "var(--text-primary)" },
  "&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionLayer .cm-selectionBackground": {
    background: "var(--sel)",
  },
  // The selection is drawn by the editor; the native one stays invisible.
  ".cm-content ::selection": { backgroundColor: "transparent" },
  ".cm-line": { padding: "0" },
  ".cm-activeLine": { backgroundColor: "var(--bg-tertiary)" },
};

const headingsAndMarks = {
  ".cm-velora-h": { fontWeight: "700" },
  ".cm-velora-h1": { fontSize: "var(--fs-h1)", lineHeight: "var(--lh-h)", paddingBottom: "0.35em" },
  ".cm-velora-h2": {
    fontSize: "var(--fs-h2)",
    lineHeight: "var(--lh-h)",
    paddingTop: "0.5em",
    paddingBottom: "0.25em",
  },
  ".cm-velora-h3": { fontSize: "var(--fs-h3)", lineHeight: "1.5", paddingTop: "0.35em" },
  ".cm-velora-h4": { fontSize: "var(--fs-h456)", lineHeight: "1.6" },
  ".cm-velora-h5": { fontSize: "var(--fs-h456)", lineHeight: "1.6", fontWeight: "600" },
  ".cm-velora-h6": { fontSize: "var(--fs-h456)", lineHeight: "1.6", fontWeight: "600", color: "var(--text-muted)" },
  ".cm-velora-mark": { color: "var(--text-muted)" },
  ".cm-velora-mark-active": { color: "var(--text-primary)" },
  ".cm-velora-strong": { fontWeight: "700" },
  ".cm-velora-em": { fontStyle: "italic" },
  ".cm-velora-strike": { textDecoration: "line-through" },
};

// Code blocks stay in the body font and size; only inline code is mono.
const code = {
  ".cm-velora-inline-code": {
    fontFamily: "var(--mono)",
    fontSize: "0.92em",
    color: "var(--text-code)",
    backgroundColor: "var(--bg-code)",
    borderRadius: "var(--r-xs)",
  },
  ".cm-velora-code-block": {
    fontFamily: "var(--jp-en)",
    fontSize: "var(--fs-body)",
    lineHeight: "var(--lh-body)",
    background: "color-mix(in srgb, var(--bg-code) 88%, transparent)",
    borderLeft: border,
    borderRight: border,
    // Keeps the code off its frame.
    padding: "0 12px",
  },
  ".cm-velora-code-block-first": {
    borderTop: border,
    borderTopLeftRadius: "var(--r-sm)",
    borderTopRightRadius: "var(--r-sm)",
  },
  ".cm-velora-code-block-last": {
    borderBottom: border,
    borderBottomLeftRadius: "var(--r-sm)",
    borderBottomRightRadius: "var(--r-sm)",
  },
  ".cm-velora-code-block-single": { border, borderRadius: "var(--r-sm)" },
};

const tables = {
  ".cm-velora-table-row": { lineHeight: "var(--lh-body)", borderBottom: border },
  ".cm-velora-table-header": {
    fontWeight: "600",
    background: "color-mix(in srgb, var(--bg-tertiary) 80%, transparent)",
  },
  ".cm-velora-table-delim": { color: "var(--text-muted)" },
  // The editor measures each line and block by its box, margins left out, so
  // the space around a drawn table is padding (the wrap draws nothing of its
  // own); a margin would shift every position below it.
  // A table wider than the text column scrolls sideways inside its wrap.
  ".cm-velora-table-widget-wrap": { display: "block", padding: "0.6em 0", cursor: "pointer", overflowX: "auto" },
  // Cells wrap like prose, between words and between CJK characters, never
  // inside a word: the editor's own lines may break anywhere, which would
  // let the columns shrink to a letter each.
  ".cm-velora-table-widget": {
    whiteSpace: "normal",
    wordBreak: "normal",
    overflowWrap: "normal",
    borderCollapse: "collapse",
    width: "100%",
    fontSize: "var(--fs-table)",
    lineHeight: "1.5",
    color: "var(--text-primary)",
  },
  ".cm-velora-table-widget th, .cm-velora-table-widget td": {
    border,
    padding: "4px 8px",
    textAlign: "left",
  },
  ".cm-velora-table-widget th": { backgroundColor: "var(--bg-tertiary)", fontWeight: "600" },
  ".cm-velora-table-widget tbody tr:hover td": { backgroundColor: "var(--bg-hover)" },
};

const linksListsQuotesRulesImages = {
  ".cm-velora-link": { color: "var(--text-link)", textDecoration: "underline" },
  // The address keeps the body size and weight inside a heading too: it is
  // the link's least important part.
  ".cm-velora-url, .cm-velora-url-mark": { fontSize: "var(--fs-body)", fontWeight: "400" },
  ".cm-velora-url": { color: "var(--text-muted)" },
  ".cm-velora-ul-mark": { color: "var(--text-muted)" },
  ".cm-velora-ol-mark": { color: "var(--text-secondary)" },
  ".cm-velora-checkbox": {
    margin: "0 4px",
    verticalAlign: "middle",
    cursor: "pointer",
    accentColor: "var(--accent)",
  },
  ".cm-velora-task-done": { textDecoration: "line-through", color: "var(--text-muted)" },
  ".cm-velora-quote": {
    background: "color-mix(in srgb, var(--bg-quote) 80%, transparent)",
    borderLeft: "3px solid var(--border-quote)",
    paddingLeft: "12px",
    borderRadius: "0 var(--r-sm) var(--r-sm) 0",
  },
  // A rule 2px under the text with 8px of room above the line and below the
  // rule. The room is inside the line's box and the rule is painted, not a
  // border plus margins: the editor measures lines without their margins.
  ".cm-velora-hr": {
    paddingTop: "8px",
    paddingBottom: "11px",
    backgroundImage: "linear-gradient(var(--border), var(--border))",
    backgroundRepeat: "no-repeat",
    backgroundSize: "100% 1px",
    backgroundPosition: "0 calc(100% - 8px)",
  },
  // A picture alone on its line is a centred preview. The room around it is
  // the box's padding: the editor measures a line without its margins.
  ".cm-velora-image-block": { display: "block", textAlign: "center", padding: "6px 0" },
  ".cm-velora-image-block > .cm-velora-image": {
    display: "inline-block",
    verticalAlign: "top",
    maxWidth: "100%",
    maxHeight: "300px",
  },
  // Beside other text (a badge in a link, a row of badges) a picture stays in
  // the line at text height, keeping its proportions.
  ".cm-velora-image-inline > .cm-velora-image": { maxHeight: "1.5em", verticalAlign: "middle" },
  // What stands in for a picture that cannot be shown: its alt text or address.
  ".cm-velora-image-missing": {
    display: "inline-block",
    maxWidth: "100%",
    padding: "0 6px",
    border: "1px dashed var(--border)",
    borderRadius: "var(--r-xs)",
    color: "var(--text-muted)",
    fontSize: "0.9em",
    lineHeight: "1.6",
    verticalAlign: "middle",
  },
  // In a line of text the box stays one row high, cut short with an ellipsis.
  ".cm-velora-image-inline > .cm-velora-image-missing": {
    maxWidth: "16em",
    whiteSpace: "nowrap",
    overflow: "hidden",
    textOverflow: "ellipsis",
  },
  // The standalone preview is the line's only content (the caret is never
  // there while it shows). The editor's caret anchors beside widgets would
  // add an empty text row above and below the picture, so they go; the line
  // then holds the picture's padding itself.
  ".cm-line:has(> .cm-velora-image-block)": { display: "flow-root" },
  ".cm-line:has(> .cm-velora-image-block) > .cm-widgetBuffer": { display: "none" },
};

export const editorTheme = EditorView.theme({
  ...editorParts,
  ...headingsAndMarks,
  ...code,
  ...tables,
  ...linksListsQuotesRulesImages,
});
