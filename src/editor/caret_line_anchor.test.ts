import { describe, expect, it } from "vitest";
import { anchorShift, anchorsCaretLine, type UpdateKind } from "./caret_line_anchor";

const quiet: UpdateKind = { docChanged: false, selectionSet: false, treeChanged: false, visibilityChanged: false, scrollRequested: false };

describe("anchorsCaretLine", () => {
  it.each<[string, Partial<UpdateKind>, boolean]>([
    ["a caret move", { selectionSet: true }, true],
    ["styles arriving from the parser", { treeChanged: true }, true],
    ["the marks setting changing", { visibilityChanged: true }, true],
    ["typing, which scrolls the caret into view itself", { docChanged: true, selectionSet: true, treeChanged: true }, false],
    ["a jump that asks for its own place", { selectionSet: true, scrollRequested: true }, false],
    ["an update that redraws nothing", {}, false],
  ])("%s: %s", (_name, kind, anchors) => {
    expect(anchorsCaretLine({ ...quiet, ...kind })).toBe(anchors);
  });
});

describe("anchorShift", () => {
  it.each([
    [100, 100, 0],
    [100, 100.4, 0],
    [100, 133, 33],
    [100, -4470, -4570],
  ])("a line drawn at %s, now at %s, scrolls by %s", (before, after, shift) => {
    expect(anchorShift(before, after)).toBe(shift);
  });
});
