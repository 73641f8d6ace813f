import { describe, expect, it } from "vitest";
import { buildCode } from "./code";
import { buildListing, describeSet, stateOf } from "./test_support";

const active = "cm-velora-mark cm-velora-mark-active";
const dim = "cm-velora-mark";

const listing = (doc: string, caret: number, marksShown = false) => buildListing(buildCode, doc, caret, marksShown);

describe("inline code", () => {
  // "x `c` y": backticks at 2-3 and 4-5; "z" on line 3 at 9.
  const doc = "x `c` y\n\nz";
  it.each([
    ["on another line", 9, false, "hidden", "hidden"],
    ["beside the closing run only", 5, false, dim, active],
    ["before the opening run", 2, false, active, dim],
    ["just inside the opening run", 3, false, active, dim],
    ["at the line's end", 7, false, dim, dim],
    ["on another line, marks shown", 9, true, dim, dim],
  ])("caret %s (%i, shown %s): opening %s, closing %s", (_where, caret, shown, opening, closing) => {
    expect(listing(doc, caret, shown)).toEqual([`2-3 ${opening}`, "2-5 cm-velora-inline-code", `4-5 ${closing}`]);
  });
});

describe("fenced code", () => {
  // "```js" 0-5, "code" 6-10, "```" 11-14, "after" 16-21.
  const doc = "```js\ncode\n```\n\nafter";
  const lines = [
    "0-0 cm-velora-code-block cm-velora-code-block-first",
    "6-6 cm-velora-code-block cm-velora-code-block-mid",
    "11-11 cm-velora-code-block cm-velora-code-block-last",
  ];
  it.each([
    ["away", 18, false, "0-5 hidden", "11-14 hidden"],
    ["on the opening fence", 2, false, `0-3 ${active}`, "11-14 hidden"],
    ["after the info string", 5, false, `0-3 ${dim}`, "11-14 hidden"],
    ["after the closing fence", 14, false, "0-5 hidden", `11-14 ${active}`],
    ["away, marks shown", 18, true, `0-3 ${dim}`, `11-14 ${dim}`],
  ])("caret %s (%i, shown %s): %s, %s", (_where, caret, shown, opening, closing) => {
    expect(listing(doc, caret, shown)).toEqual([lines[0], opening, lines[1], lines[2], closing]);
  });

  it("marks a block of one line, an opening fence at the very end, as single", () => {
    expect(listing("text\n\n```", 0)).toEqual(["6-6 cm-velora-code-block cm-velora-code-block-single", "6-9 hidden"]);
  });

  it("decorates only the drawn lines of a long block", () => {
    const state = stateOf(`\`\`\`\n${"x\n".repeat(5000)}\`\`\``, 0);
    const drawn = { from: 0, to: 200 };
    const set = buildCode({ state, visibleRanges: [drawn], viewport: drawn });
    const lines = describeSet(set).filter((line) => line.includes("code-block"));
    expect(lines[0]).toBe("0-0 cm-velora-code-block cm-velora-code-block-first");
    expect(lines.length).toBeLessThan(5000);
  });

  it("leaves indented code alone", () => {
    expect(listing("    code\n\nx", 10)).toEqual([]);
  });
});
