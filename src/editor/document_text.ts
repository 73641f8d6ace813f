// A document's text as the editor holds it: CodeMirror's `Text`, an immutable
// tree of lines. The documents, the tabs, the unsaved comparison and the save
// keep this one object rather than a string: an edited text shares its
// unchanged lines with the text it came from, so a long document is never
// held twice, and it is made into a string only for the moment something
// must have one (a save, a recovery copy, a reload's comparison).
import { Text } from "@codemirror/state";

// The line breaks the editor splits typed and pasted text on.
const LINE_BREAK = /\r\n?|\n/;

export function textOf(content: string): Text {
  return Text.of(content.split(LINE_BREAK));
}
