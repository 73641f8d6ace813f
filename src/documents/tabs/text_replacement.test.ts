import { describe, expect, it } from "vitest";
import { textReplacement } from "./text_replacement";

describe("textReplacement", () => {
  it.each([
    ["an append", "abc\n", "abc\ndef\n", { from: 4, to: 4, insert: "def\n" }],
    ["a change in the middle", "one two three", "one 2 three", { from: 4, to: 7, insert: "2" }],
    ["a removal at the start", "xxabc", "abc", { from: 0, to: 2, insert: "" }],
    ["everything different", "abc", "xyz", { from: 0, to: 3, insert: "xyz" }],
    ["a repeated letter (the shorter text wins the overlap)", "aa", "aaa", { from: 2, to: 2, insert: "a" }],
    ["a surrogate pair kept whole", "a😀b", "a😁b", { from: 1, to: 3, insert: "😁" }],
  ])("%s", (_case, before, after, change) => {
    const found = textReplacement(before, after)!;
    expect(found).toEqual(change);
    expect(before.slice(0, found.from) + found.insert + before.slice(found.to)).toBe(after);
  });

  it("answers null for equal texts", () => {
    expect(textReplacement("same", "same")).toBeNull();
  });
});
