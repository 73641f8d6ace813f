import { describe, expect, it } from "vitest";
import { INDICATOR_CHARS, formatScalar, needsQuoting, quoteScalar } from "./scalar_quoting";
import { parseFrontmatterSource } from "./yaml_contract";

const JAPANESE = "ナレッジ記事の題名";

describe("needsQuoting", () => {
  it.each([
    // value, after a key, inside a list
    ["", true, true],
    [" a", true, true],
    ["a ", true, true],
    ["\ta", true, true],
    ["a\u3000", true, true],
    ["\u3000a", true, true],
    ["\u00A0a", true, true],
    ["a\uFEFF", true, true],
    ["- item", true, true],
    ["#tag", true, true],
    ["@x", true, true],
    ["!x", true, true],
    ["%x", true, true],
    ["'x", true, true],
    ["a: b", true, true],
    ["a #b", true, true],
    ["note:", true, true],
    ["a\nb", true, true],
    ["a\tb", true, true],
    ["a\rb", true, true],
    ["yes", true, true],
    ["No", true, true],
    ["NULL", true, true],
    ["~", true, true],
    ["off", true, true],
    ["tRuE", true, true],
    ["123", true, true],
    ["-3", true, true],
    ["1.5", true, true],
    [".5", true, true],
    ["1.", true, true],
    ["1e3", true, true],
    ["+1.5E-3", true, true],
    ["0x1F", true, true],
    // quoted although they would read back as text: the fixed rule errs on the safe side
    ["-.5", true, true],
    ["1e999", true, true],
    // would read back as numbers unquoted
    ["0b101", true, true],
    ["-0b1", true, true],
    ["0o17", true, true],
    ["+0o7", true, true],
    ["+0x1F", true, true],
    ["-0x1f", true, true],
    [".inf", true, true],
    ["-.inf", true, true],
    ["+.INF", true, true],
    [".nan", true, true],
    [".NaN", true, true],
    // would make the whole block unreadable unquoted
    ["a\u007Fb", true, true],
    ["a\u0080b", true, true],
    ["a\u009Fb", true, true],
    ["a\uFFFEb", true, true],
    ["a\uD800b", true, true],
    ["a\uDC00b", true, true],
    // read back as themselves, so plain
    ["C#", false, false],
    ["a:b", false, false],
    ["2024-05-01T10:00:00Z", false, false],
    ["yes please", false, false],
    ["0X1F", false, false],
    ["0o8", false, false],
    ["1_000", false, false],
    ["+.nan", false, false],
    ["<<", false, false],
    [JAPANESE, false, false],
    ["a\u3000b", false, false],
    ["a\u2028b", false, false],
    ["a\u0085b", false, false],
    ["a\uFEFFb", false, false],
    ["\uD83D\uDE00", false, false],
    // flow indicators matter inside a list only
    ["a,b", false, true],
    ["x[1]", false, true],
    ["a{b}", false, true],
  ])("%j: after a key %s, in a list %s", (value, afterKey, inList) => {
    expect(needsQuoting(value)).toBe(afterKey);
    expect(needsQuoting(value, false)).toBe(afterKey);
    expect(needsQuoting(value, true)).toBe(inList);
  });

  it("quotes a value beginning with any of the nineteen indicators", () => {
    expect(INDICATOR_CHARS).toHaveLength(19);
    for (const indicator of INDICATOR_CHARS) expect(needsQuoting(`${indicator}x`)).toBe(true);
  });
});

describe("quoteScalar", () => {
  it.each([
    ["plain", '"plain"'],
    ['a\\b"c\nd\te', '"a\\\\b\\"c\\nd\\te"'],
    ["\\n", '"\\\\n"'],
    ['\\"', '"\\\\\\""'],
    ["a\rb", '"a\\rb"'],
    ["\u0000\u0001\u001B\u001F", '"\\x00\\x01\\x1B\\x1F"'],
    ["\u007F\u0080\u0085\u009F", '"\\x7F\\x80\\x85\\x9F"'],
    ["\uFFFE\uFFFF", '"\\uFFFE\\uFFFF"'],
    ["\uD800x\uDC00", '"\\uD800x\\uDC00"'],
    ["\uD83D\uDE00\u2028\uFEFF" + JAPANESE, `"\uD83D\uDE00\u2028\uFEFF${JAPANESE}"`],
  ])("%j becomes %s", (value, quoted) => {
    expect(quoteScalar(value)).toBe(quoted);
  });

  it.each([
    "\r\n\t\\\"",
    "\u0000\u0007\u001F\u007F\u0085\u009F",
    "\uD800\uDBFF\uDC00",
    "\uFFFE\uFFFF\uFEFF\u2028\u2029\u3000",
    "  both ends  ",
  ])("writes %j so that it reads back unchanged", (value) => {
    const parsed = parseFrontmatterSource(`v: ${quoteScalar(value)}\nl: [${quoteScalar(value)}]`) as Map<string, unknown>;
    expect(parsed.get("v")).toBe(value);
    expect(parsed.get("l")).toEqual([value]);
  });
});

describe("formatScalar", () => {
  it.each([
    ["Hello", false, "Hello"],
    ["", false, '""'],
    ["null", false, '"null"'],
    ["0b101", false, '"0b101"'],
    ["a,b", false, "a,b"],
    ["a,b", true, '"a,b"'],
  ])("%j (in a list: %s) is written %s", (value, inList, written) => {
    expect(formatScalar(value, inList)).toBe(written);
  });
});
