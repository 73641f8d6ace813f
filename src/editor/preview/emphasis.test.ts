import { describe, expect, it } from "vitest";
import { buildEmphasis } from "./emphasis";
import { buildListing } from "./test_support";

const active = "cm-velora-mark cm-velora-mark-active";
const dim = "cm-velora-mark";

const listing = (doc: string, caret: number, marksShown = false) =>
  buildListing(buildEmphasis, doc, caret, marksShown);

describe("emphasis layer", () => {
  // "a *b* c": the emphasis is 2-5, its marks 2-3 and 4-5; line 3 is "z" at 9.
  const doc = "a *b* c\n\nz";
  it.each([
    ["on another line", 9, false, "hidden"],
    ["after c, on the same line", 7, false, dim],
    ["just before the opening mark", 2, false, active],
    ["just after the closing mark", 5, false, active],
    ["one before the span", 1, false, dim],
    ["on another line, marks shown", 9, true, dim],
    ["just after the closing mark, marks shown", 5, true, active],
  ])("caret %s (%i, shown %s): both marks %s", (_where, caret, shown, mark) => {
    expect(listing(doc, caret, shown)).toEqual(["2-3 " + mark, "2-5 cm-velora-em", "4-5 " + mark]);
  });

  it("hides each mark by its own line in a span over two lines", () => {
    // "*one\ntwo*": caret inside on the second line.
    expect(listing("*one\ntwo*\n\nz", 7)).toEqual(["0-1 hidden", "0-9 cm-velora-em", `8-9 ${active}`]);
  });

  it.each([
    ["**b**", "0-5 cm-velora-strong", 2],
    ["~~b~~", "0-5 cm-velora-strike", 2],
  ])("styles %s as a whole, marks included", (text, span, markLength) => {
    const result = listing(`${text}\n\nz`, 8);
    expect(result).toContain(span);
    expect(result).toContain(`0-${markLength} hidden`);
    expect(result).toContain(`3-5 hidden`);
  });

  it("styles nested strong and emphasis each with its own marks", () => {
    const result = listing("***a***\n\nz", 10);
    expect(result.filter((line) => !line.endsWith("hidden"))).toEqual(
      expect.arrayContaining(["0-7 cm-velora-em", "1-6 cm-velora-strong"]),
    );
    expect(result.filter((line) => line.endsWith("hidden"))).toHaveLength(4);
  });
});
