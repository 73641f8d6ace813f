// The change path's own work per keystroke at 1 and 10 MB: the whole-text
// copy and comparison the listener used to make, against the comparison of
// the changed stretch. Figures are printed, never asserted.
import { EditorState, Text } from "@codemirror/state";
import { bench, describe } from "vitest";
import { textOf } from "./document_text";
import { differsFrom, unsavedComparison } from "./unsaved_comparison";

const MB = 1024 * 1024;

function markdownOfLength(length: number): string {
  const paragraph = "## 見出し\n\n本文のテキスト with some *emphasis* and `code`.\n- item\n- [ ] task\n\n";
  return paragraph.repeat(Math.ceil(length / paragraph.length)).slice(0, length);
}

// A keystroke in the middle of the text, then its deletion: the second one
// brings the lengths level, the case where the text has to be looked at.
function keystrokes(loaded: Text): EditorState[] {
  const start = EditorState.create({ doc: loaded, extensions: unsavedComparison });
  const middle = loaded.length >> 1;
  const typed = start.update({ changes: { from: middle, insert: "x" } }).state;
  return [typed, typed.update({ changes: { from: middle, to: middle + 1 } }).state];
}

for (const size of [1, 10]) {
  describe(`change path per keystroke, ${size} MB`, () => {
    let loadedString = "";
    let loaded = Text.empty;
    let states: EditorState[] = [];
    const setup = () => {
      loadedString = markdownOfLength(size * MB);
      loaded = textOf(loadedString);
      states = keystrokes(loaded);
    };
    bench("before: whole text copied and compared", () => {
      for (const s of states) void (s.doc.toString() !== loadedString);
    }, { time: 500, warmupTime: 100, setup });
    bench("after: lengths, then the changed stretch", () => {
      for (const s of states) void differsFrom(s, loaded);
    }, { time: 500, warmupTime: 100, setup });
  });
}
