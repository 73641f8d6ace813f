// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { quoteDecorations } from "./quotes";
import { describeView, viewOf } from "./test_support";

const active = "cm-velora-mark cm-velora-mark-active";
const dim = "cm-velora-mark";

function listing(doc: string, caret: number, marksShown = false): string[] {
  const view = viewOf(doc, caret, { marksShown, layers: [quoteDecorations()] });
  const result = describeView(view);
  view.destroy();
  return result;
}

describe("quote layer", () => {
  // "> one" 0-5, "> two" 6-11, "lazy" 12-16, "z" at 18.
  const doc = "> one\n> two\nlazy\n\nz";
  it.each([
    ["away", 18, [dim, dim]],
    ["beside the first mark", 1, [active, dim]],
    ["at the second line's end", 11, [dim, dim]],
    ["before the second mark", 6, [dim, active]],
  ])("caret %s: marks %j", (_where, caret, [first, second]) => {
    expect(listing(doc, caret)).toEqual([
      "0-0 cm-velora-quote",
      `0-1 ${first}`,
      "6-6 cm-velora-quote",
      `6-7 ${second}`,
      "12-12 cm-velora-quote",
    ]);
  });

  it("never hides a quote mark", () => {
    expect(listing(doc, 18, false)).toContain(`0-1 ${dim}`);
  });
});
