import { describe, expect, it } from "vitest";
import { isDelimiterRow, parseTable, splitTableRow } from "./parse_table";

describe("splitTableRow", () => {
  it.each([
    ["| a | b |", ["a", "b"]],
    ["a | b", ["a", "b"]],
    ["  |a|  ", ["a"]],
    ["|a||b|", ["a", "", "b"]],
    ["| a \\| b |", ["a | b"]],
    ["| `a\\|b` | c |", ["`a|b`", "c"]],
    ["| a \\\\| b |", ["a \\\\", "b"]],
    ["| a \\* b | \\ |", ["a \\* b", "\\"]],
    ["| a \\|", ["a |"]],
    ["\\|", ["|"]],
    ["|", [""]],
    ["no pipe", ["no pipe"]],
    ["||", [""]],
    ["| **b** | `c` |", ["**b**", "`c`"]],
  ])("%j → %j", (line, cells) => {
    expect(splitTableRow(line)).toEqual(cells);
  });
});

describe("isDelimiterRow", () => {
  it.each([
    [[], false],
    [["---"], true],
    [[":--", "--:", ":-:"], true],
    [[" - - "], true],
    [["-:-"], false],
    [[":"], false],
    [[""], false],
    [["---", "x"], false],
  ])("%j → %s", (cells, expected) => {
    expect(isDelimiterRow(cells)).toBe(expected);
  });
});

describe("parseTable", () => {
  it.each([
    ["a header and a short body row", "| a | b |\n|---|---|\n| 1 |", { headers: ["a", "b"], rows: [["1"]] }],
    ["a body row longer than the header", "|a|\n|-|\n|1|2|3|", { headers: ["a"], rows: [["1", "2", "3"]] }],
    ["no delimiter row: generated headers", "a | b\nc | d", { headers: ["列1", "列2"], rows: [["a", "b"], ["c", "d"]] }],
    ["a second delimiter row", "|a|\n|-|\n|1|\n|:-:|\n|2|", { headers: ["a"], rows: [["1"], ["2"]] }],
    ["blank lines and CR LF", "|a|\r\n\r\n \t\r\n|-|\r\n|1|", { headers: ["a"], rows: [["1"]] }],
    ["an escaped pipe in a cell", "| a \\| b | c |\n|---|---|\n| `x\\|y` | z |", { headers: ["a | b", "c"], rows: [["`x|y`", "z"]] }],
    ["a header alone", "|a|\n|-|", { headers: ["a"], rows: [] }],
  ])("%s", (_name, text, expected) => {
    expect(parseTable(text)).toEqual(expected);
  });

  it.each([["|a|"], ["|a|\n\n  \t"], [""]])("gives nothing for %j", (text) => {
    expect(parseTable(text)).toBeNull();
  });
});
