// Tests state a document's text as the string it spells: an editor text
// equals a string, or another text, with the same characters, whatever the
// shape of its line tree.
import { Text } from "@codemirror/state";
import { expect } from "vitest";

expect.addEqualityTesters([
  (a: unknown, b: unknown) => {
    if (!(a instanceof Text) && !(b instanceof Text)) return undefined;
    const spelled = (v: unknown) => (v instanceof Text ? v.toString() : v);
    return spelled(a) === spelled(b);
  },
]);
