import { describe, expect, it } from "vitest";
import { OVERSCAN_ROWS, rowWindow, scrollTopShowing, UNMEASURED_VIEWPORT_PX } from "./row_window";

const ROW = 20;

describe("rowWindow", () => {
  it.each([
    // name, rows, scrollTop, viewport height, first, end
    ["the top of a long list", 10_000, 0, 200, 0, 10 + OVERSCAN_ROWS],
    ["the middle, with rows either side", 10_000, 5_000, 200, 250 - OVERSCAN_ROWS, 260 + OVERSCAN_ROWS],
    ["a row cut by the top edge is drawn", 10_000, 5_010, 200, 250 - OVERSCAN_ROWS, 261 + OVERSCAN_ROWS],
    ["the end of the list", 10_000, 10_000 * ROW - 200, 200, 9_990 - OVERSCAN_ROWS, 10_000],
    ["a list shorter than the panel", 3, 0, 200, 0, 3],
    ["scrolled past the end of a list that shrank", 50, 90_000, 200, 40 - OVERSCAN_ROWS, 50],
    ["an empty list", 0, 0, 200, 0, 0],
    ["no layout yet: a panel's worth from the top", 10_000, 0, 0, 0, UNMEASURED_VIEWPORT_PX / ROW + OVERSCAN_ROWS],
  ])("%s", (_name, rows, scrollTop, height, first, end) => {
    expect(rowWindow(rows, ROW, scrollTop, height)).toEqual({ first, end });
  });
});

describe("scrollTopShowing", () => {
  it.each([
    // name, row, scrollTop, viewport height, answer
    ["a row in view stays", 12, 200, 100, null],
    ["a row touching both edges stays", 10, 200, 20, null],
    ["a row cut by the bottom edge is brought to the middle", 15, 210, 100, 260],
    ["a row cut by the top edge is brought to the middle", 9, 190, 100, 140],
    ["a far row is brought to the middle", 5_000, 0, 100, 99_960],
    ["a row near the top goes as far as the top", 1, 500, 100, 0],
    ["no layout: the panel is taken as its usual height", 100, 0, 0, 2_000 - (UNMEASURED_VIEWPORT_PX - ROW) / 2],
  ])("%s", (_name, row, scrollTop, height, answer) => {
    expect(scrollTopShowing(row, ROW, scrollTop, height)).toBe(answer);
  });
});
