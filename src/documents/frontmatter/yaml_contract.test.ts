import { describe, expect, it } from "vitest";
import { resolvePlainScalar } from "./plain_scalar";
import { parseFrontmatterSource } from "./yaml_contract";

/** The value of key `v` in a one-line block. */
function valueOf(yamlValue: string): unknown {
  const parsed = parseFrontmatterSource(`v: ${yamlValue}`);
  if (!(parsed instanceof Map)) throw new Error("not a map");
  return parsed.get("v");
}

describe("plain scalar resolution", () => {
  it.each([
    // null
    ["", null], ["~", null], ["null", null], ["Null", null], ["NULL", null],
    ["nULL", "nULL"], ["none", "none"],
    // booleans
    ["true", true], ["True", true], ["TRUE", true],
    ["false", false], ["False", false], ["FALSE", false],
    ["tRUE", "tRUE"], ["yes", "yes"], ["no", "no"], ["on", "on"], ["off", "off"], ["y", "y"],
    // integers, any radix, optional sign, leading zeros decimal
    ["0", 0], ["12", 12], ["-3", -3], ["+5", 5], ["007", 7], ["0123", 123],
    ["0x1F", 31], ["0x1f", 31], ["-0x1F", -31], ["+0x1F", 31],
    ["0o17", 15], ["-0o17", -15], ["+0o7", 7],
    ["0b101", 5], ["-0b101", -5], ["+0b1", 1],
    ["0X1F", "0X1F"], ["0O17", "0O17"], ["0B101", "0B101"], ["0o8", "0o8"], ["0b2", "0b2"], ["0x", "0x"],
    ["1_000", "1_000"], ["1,000", "1,000"],
    // floats
    ["1.", 1], ["1.5", 1.5], ["1.50", 1.5], [".5", 0.5], ["-1.5", -1.5], ["+1.5E-3", 0.0015],
    ["1e3", 1000], ["2E10", 2e10], ["1.e5", 100000], [".5e1", 5], ["007.5", 7.5],
    ["-.5", "-.5"], ["+.5", "+.5"], [".", "."], ["1e", "1e"], ["e5", "e5"],
    ["1e999", "1e999"], ["-1e999", "-1e999"], ["1".repeat(400), "1".repeat(400)],
    // infinities and not-a-number
    [".inf", Infinity], [".Inf", Infinity], [".INF", Infinity], ["+.inf", Infinity],
    ["-.inf", -Infinity], ["-.Inf", -Infinity], ["-.INF", -Infinity],
    [".nan", NaN], [".NaN", NaN], [".NAN", NaN],
    [".iNF", ".iNF"], ["-.nan", "-.nan"], ["+.nan", "+.nan"], ["inf", "inf"], ["NaN", "NaN"],
    // dates and other texts stay texts
    ["2024-05-01", "2024-05-01"], ["2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"],
    ["12:30", "12:30"], ["<<", "<<"], ["C#", "C#"], ["日本語", "日本語"],
  ] as const)("%j reads as %j", (source, expected) => {
    expect(valueOf(source)).toEqual(expected);
    // The writer's quoting rule relies on this resolver matching the reader.
    expect(resolvePlainScalar(source)).toEqual(expected);
  });

  it.each(['"12"', "'true'", '"~"', "|\n  12", ">\n  null", '""', '".inf"'])(
    "quoted and block scalar %j is always a text",
    (source) => expect(typeof valueOf(source)).toBe("string"),
  );
});

describe("documents the reader accepts", () => {
  it.each([
    ["", null],
    ["# only a comment\n\n# another", null],
    ["~", null],
    ["a: 1\n...", new Map([["a", 1]])],
    ["<<: {a: 1}\nb: 2", new Map<string, unknown>([["<<", new Map([["a", 1]])], ["b", 2]])],
    ["a: &x [1, 2]\nb: *x", new Map([["a", [1, 2]], ["b", [1, 2]]])],
    ["a: !!str 12\nb: !!int '0x1F'\nc: ! 12", new Map<string, unknown>([["a", "12"], ["b", 31], ["c", "12"]])],
    ["- a\n- b", ["a", "b"]],
    // U+2028, U+2029, NEL and a byte-order mark inside a value are carried through
    ["a: x\u2028y\u2029z\u0085w\uFEFFv", new Map([["a", "x\u2028y\u2029z\u0085w\uFEFFv"]])],
  ])("%j", (source, expected) => {
    expect(parseFrontmatterSource(source)).toEqual(expected);
  });

  it("takes map keys as their text form, in block order", () => {
    const parsed = parseFrontmatterSource("b: 1\n2: x\n1.50: y\nnull: z\ntrue: t\n.inf: i\n0x1F: h\n? [a, 1]\n: l\na: 3");
    expect([...(parsed as Map<string, unknown>).keys()]).toEqual([
      "b", "2", "1.5", "null", "true", "Infinity", "31", "[a, 1]", "a",
    ]);
  });

  it("keeps a self-referencing alias as a cycle rather than failing", () => {
    const list = (parseFrontmatterSource("a: &x [1, *x]") as Map<string, unknown[]>).get("a")!;
    expect(list[1]).toBe(list);
  });
});

describe("documents the reader rejects", () => {
  it.each([
    ["a repeated key", "a: 1\na: 2"],
    ["a repeated key by its text form", "1: a\n'1': b"],
    ["two documents", "a: 1\n---\nb: 2"],
    ["two documents after an end marker", "a: 1\n...\nb: 2"],
    ["an unknown local tag", "a: !thing x"],
    ["the timestamp tag", "a: !!timestamp 2024-05-01"],
    ["the set tag", "a: !!set {x}"],
    ["the binary tag", "a: !!binary aGk="],
    ["a value its tag cannot hold", "a: !!int 1.5"],
    ["an unclosed bracket", "a: [1, 2"],
    ["a control character in a value", "a: x\u0001y"],
    ["a control character in a comment", "a: 1 # \u0001"],
    ["DEL in a comment", "a: 1 # \u007F"],
    ["a C1 control", "a: x\u0080y"],
    ["U+FFFE", "a: x\uFFFEy"],
    ["a lone surrogate in a comment", "a: 1 # \uD800"],
    ["a NUL", "a: 1\n\u0000"],
    ["a tab as indentation", "a:\n\t- 1"],
  ])("%s", (_name, source) => {
    expect(() => parseFrontmatterSource(source)).toThrow();
  });
});
