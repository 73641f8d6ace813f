// Ctrl+G: a small dialog at the top of the editor asks for a line number and
// moves the caret to the start of that line. A number out of range or any
// other text leaves the caret where it was and says why.
import { EditorSelection } from "@codemirror/state";
import { type Command, getDialog, showDialog } from "@codemirror/view";
import { showError } from "../../shared/notice_store";
import { jumpTo } from "../scroll_jump";

const DIALOG_CLASS = "velora-goto-line";

/** The line number typed, or an error text; full-width digits count as digits. */
export function parseLineNumber(text: string, lineCount: number): { line: number } | { error: string } {
  const digits = text.trim().replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0));
  const range = `1〜${lineCount.toLocaleString("ja-JP")}`;
  if (!/^\d+$/.test(digits)) return { error: `行番号は ${range} の数で入力してください` };
  const line = Number(digits);
  if (line < 1 || line > lineCount) return { error: `行番号 ${digits} はありません（${range}）` };
  return { line };
}

export const goToLine: Command = (view) => {
  const open = getDialog(view, DIALOG_CLASS);
  if (open) {
    open.dom.querySelector("input")?.select();
    return true;
  }
  const { state } = view;
  const current = String(state.doc.lineAt(state.selection.main.head).number);
  const { close, result } = showDialog(view, {
    class: DIALOG_CLASS,
    label: `行へ移動（1〜${state.doc.lines.toLocaleString("ja-JP")}）`,
    input: { type: "text", name: "line", value: current, "aria-label": "行番号" },
    focus: true,
    submitLabel: "移動",
    top: true,
  });
  void result.then((form) => {
    const field = form?.elements.namedItem("line");
    if (!(field instanceof HTMLInputElement)) return view.focus();
    const parsed = parseLineNumber(field.value, view.state.doc.lines);
    view.dispatch({ effects: close });
    if ("error" in parsed) {
      showError(parsed.error);
    } else {
      jumpTo(view, EditorSelection.cursor(view.state.doc.line(parsed.line).from), { y: "center" });
    }
    view.focus();
  });
  return true;
};
