import { describe, expect, it } from "vitest";
import { chipKeyAction, commitChip, trimChipText } from "./chip_rules";

describe("trimChipText", () => {
  it.each([
    ["  製品A  ", "製品A"],
    ["\u3000タグ\u3000", "タグ"],
    ["\t\u00a0a b\n", "a b"],
    ["\u3000 \u3000", ""],
  ])("trims %j to %j", (input, expected) => {
    expect(trimChipText(input)).toBe(expected);
  });
});

describe("commitChip", () => {
  it.each([
    { name: "appends a new value and clears the field", values: ["a"], text: " b ", next: ["a", "b"], after: "" },
    { name: "adds nothing for a value already there, but clears", values: ["a", "b"], text: "b", next: null, after: "" },
    { name: "compares case-sensitively", values: ["React"], text: "react", next: ["React", "react"], after: "" },
    { name: "keeps blank text where it is", values: ["a"], text: "\u3000  ", next: null, after: "\u3000  " },
    { name: "keeps commas typed at full width inside the value", values: [], text: "a，b、c", next: ["a，b、c"], after: "" },
  ])("$name", ({ values, text, next, after }) => {
    expect(commitChip(values, text)).toEqual({ values: next, text: after });
  });
});

describe("chipKeyAction", () => {
  const ctx = { composing: false, text: "", valueCount: 2 };
  it.each([
    { key: "Enter", text: "x", expected: "commit" },
    { key: "Enter", text: "", expected: "commit" },
    { key: ",", text: "x", expected: "commit" },
    { key: "，", text: "x", expected: "none" },
    { key: "、", text: "x", expected: "none" },
    { key: "Tab", text: "x", expected: "commit" },
    { key: "Tab", text: "\u3000", expected: "none" },
    { key: "Backspace", text: "", expected: "remove-last" },
    { key: "Backspace", text: "x", expected: "none" },
    { key: "a", text: "", expected: "none" },
  ])("$key with text $text → $expected", ({ key, text, expected }) => {
    expect(chipKeyAction({ ...ctx, key, text })).toBe(expected);
  });

  it("leaves Backspace alone when there is no chip to remove", () => {
    expect(chipKeyAction({ ...ctx, key: "Backspace", valueCount: 0 })).toBe("none");
  });

  it.each(["Enter", ",", "Tab", "Backspace"])("ignores %s while an input method composes", (key) => {
    expect(chipKeyAction({ key, composing: true, text: "x", valueCount: 2 })).toBe("none");
  });
});
