import { describe, expect, it } from "vitest";
import { COMPOUND_TEXT_LIMIT, scalarText } from "./scalar_text";
import { parseFrontmatterSource } from "./yaml_contract";

describe("scalarText", () => {
  it.each([
    ["abc", "abc"],
    [true, "true"],
    [false, "false"],
    [null, "null"],
    [1000, "1000"], // 1e3
    [1.0, "1"],
    [7, "7"],
    [31, "31"],
    [1.5, "1.5"],
    [0.1 + 0.2, "0.30000000000000004"],
    [-0, "0"],
    [123456789012345680000, "123456789012345680000"],
    [1e21, "1e+21"],
    [1.5e300, "1.5e+300"],
    [0.000001, "0.000001"],
    [0.0000001, "1e-7"],
    [-2.5e-8, "-2.5e-8"],
    [Infinity, "Infinity"],
    [-Infinity, "-Infinity"],
    [NaN, "NaN"],
  ])("%j gives %j", (value, text) => {
    expect(scalarText(value)).toBe(text);
  });

  it.each([
    ["1e3", "1000"],
    ["1.0", "1"],
    ["007", "7"],
    ["0x1F", "31"],
    ["1.50", "1.5"],
    ["1e21", "1e+21"],
    ["0.0000001", "1e-7"],
    ["-.inf", "-Infinity"],
    [".NaN", "NaN"],
  ])("the scalar %s reads as the text %s", (source, text) => {
    expect(scalarText((parseFrontmatterSource(`v: ${source}`) as Map<string, unknown>).get("v"))).toBe(text);
  });

  it("renders lists and maps in flow style", () => {
    expect(scalarText(["a", 1, null, ["b"]])).toBe("[a, 1, null, [b]]");
    expect(scalarText(new Map<string, unknown>([["k", "v"], ["n", [1]]]))).toBe("{k: v, n: [1]}");
    expect(scalarText([])).toBe("[]");
  });

  it("shows a list that contains itself with an ellipsis", () => {
    const list: unknown[] = [1];
    list.push(list);
    expect(scalarText(list)).toBe("[1, […]]");
  });

  it("cuts the rendering of an alias-multiplied structure short", () => {
    // Nine levels of nine aliases each describe 9^9 items in a few lines.
    const lines = ["l0: &l0 [x, x, x, x, x, x, x, x, x]"];
    for (let level = 1; level <= 9; level++) {
      lines.push(`l${level}: &l${level} [${Array(9).fill(`*l${level - 1}`).join(", ")}]`);
    }
    const deepest = (parseFrontmatterSource(lines.join("\n")) as Map<string, unknown>).get("l9");
    const text = scalarText(deepest);
    expect(text.length).toBe(COMPOUND_TEXT_LIMIT + 1);
    expect(text.endsWith("…")).toBe(true);
  });
});
