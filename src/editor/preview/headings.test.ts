import { describe, expect, it } from "vitest";
import { buildHeadings } from "./headings";
import { buildListing } from "./test_support";

const active = "cm-velora-mark cm-velora-mark-active";
const dim = "cm-velora-mark";

const headingListing = (doc: string, caret: number, marksShown = false) =>
  buildListing(buildHeadings, doc, caret, marksShown);

describe("heading layer", () => {
  // "intro" 0-5, "## Title" 6-14, "" 15, "next" 16-20.
  const doc = "intro\n## Title\n\nnext";
  it.each([
    ["away", 18, false, "6-9 hidden"],
    ["at the end of the line above", 5, false, "6-9 hidden"],
    ["at the start of the line below", 15, false, "6-9 hidden"],
    ["at the heading's start", 6, false, `6-8 ${active}`],
    ["at the heading's end", 14, false, `6-8 ${active}`],
    ["inside the title", 10, false, `6-8 ${active}`],
    ["away, marks shown", 18, true, `6-8 ${dim}`],
    ["inside, marks shown", 10, true, `6-8 ${active}`],
  ])("caret %s (%i, shown %s): the # run is %s", (_where, caret, shown, mark) => {
    expect(headingListing(doc, caret, shown)).toEqual(["6-6 cm-velora-h cm-velora-h2", mark]);
  });

  it("dims the marks for a caret on the heading's line but before the heading", () => {
    expect(headingListing("  ## T\n\nx", 0)).toEqual(["0-0 cm-velora-h cm-velora-h2", `2-4 ${dim}`]);
  });

  it("hides a closing run with the blanks after it and keeps the blank before it", () => {
    // "# Title ##  ": the title and the blank at 7 stay.
    expect(headingListing("# Title ##  \n\nx", 15)).toEqual([
      "0-0 cm-velora-h cm-velora-h1",
      "0-2 hidden",
      "8-12 hidden",
    ]);
  });

  it.each([1, 3, 6])("gives level %i its own class", (level) => {
    expect(headingListing(`${"#".repeat(level)} T\n\nx`, level + 4)[0]).toBe(`0-0 cm-velora-h cm-velora-h${level}`);
  });

  it("leaves setext headings alone", () => {
    expect(headingListing("Title\n=====\n\nx", 14)).toEqual([]);
  });
});
