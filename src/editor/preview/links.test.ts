// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { linkDecorations } from "./links";
import { describeView, viewOf } from "./test_support";

const active = "cm-velora-mark cm-velora-mark-active";
const dim = "cm-velora-mark";

function listing(doc: string, caret: number, marksShown = false): string[] {
  const view = viewOf(doc, caret, { marksShown, layers: [linkDecorations()] });
  const result = describeView(view);
  view.destroy();
  return result;
}

describe("link layer", () => {
  // '[text](http://u "t")': text 1-5, address 7-15, title 16-19.
  const doc = '[text](http://u "t")\n\nz';
  it.each([
    ["away, marks hidden elsewhere", 22, false, dim],
    ["away, marks shown", 22, true, dim],
    ["at the link's start", 0, false, active],
    ["at the link's end", 20, false, active],
  ])("caret %s: brackets and parentheses %s", (_where, caret, shown, mark) => {
    expect(listing(doc, caret, shown)).toEqual([
      `0-1 ${mark}`,
      "1-5 cm-velora-link",
      `5-6 ${mark}`,
      `6-7 ${mark}`,
      "6-7 cm-velora-url-mark",
      "7-15 cm-velora-url",
      `19-20 ${mark}`,
      "19-20 cm-velora-url-mark",
    ]);
  });

  it("styles the text of a reference link", () => {
    expect(listing("[text][ref]\n\n[ref]: http://u\n", 28)).toContain("1-5 cm-velora-link");
  });

  it.each(["<http://u.example>", "http://u.example"])("gives %s nothing", (text) => {
    expect(listing(`${text}\n\nz`, 0)).toEqual([]);
  });
});
