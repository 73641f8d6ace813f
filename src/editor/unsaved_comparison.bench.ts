// The change path's own work per keystroke at 1 and 10 MB: the whole-text
// copy and comparison the listener used to make, against the comparison of
// the changed stretch. Figures are printed, never asserted.
import { EditorState } from "@codemirror/state";
import { bench, describe } from "vitest";
import { differsFrom, rememberSource, unsavedComparison } from "./unsaved_comparison";

const MB = 1024 * 1024;

function markdownOfLength(length: number): string {
  const paragraph = "## 見出し\n\n本文のテキスト with some *emphasis* and `code`.\n- item\n- [ ] task\n\n";
  return paragraph.repeat(Math.ceil(length / paragraph.length)).slice(0, length);
}

// A keystroke in the middle of the text, then its deletion: the second one
// brings the lengths level, the case where the text has to be looked at.
function keystrokes(loaded: string): EditorState[] {
  const start = EditorState.create({ doc: loaded, extensions: unsavedComparison });
  rememberSource(start, loaded);
  const middle = loaded.length >> 1;
  const typed = start.update({ changes: { from: middle, insert: "x" } }).state;
  return [typed, typed.update({ changes: { from: middle, to: middle + 1 } }).state];
}

for (const size of [1, 10]) {
  describe(`change path per keystroke, ${size} MB`, () => {
    let loaded = "";
    let states: EditorState[] = [];
    const setup = () => {
      loaded = markdownOfLength(size * MB);
      states = keystrokes(loaded);
    };
    bench("before: whole text copied and compared", () => {
      for (const s of states) void (s.doc.toString() !== loaded);
    }, { time: 500, warmupTime: 100, setup });
    bench("after: lengths, then the changed stretch", () => {
      for (const s of states) void differsFrom(s, loaded);
    }, { time: 500, warmupTime: 100, setup });
  });
}
