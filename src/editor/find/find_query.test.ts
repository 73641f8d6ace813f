import { EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { buildSearchQuery, type FindOptions } from "./find_query";
import { foldWidth } from "./width_folding";

describe("foldWidth", () => {
  it.each([
    ["ＡＢＣ１２３", "ABC123"],
    ["ａｂｃ！？", "abc!?"],
    ["全角\u3000空白", "全角 空白"],
    ["ｶﾀｶﾅ", "カタカナ"],
    ["ｶﾞｷﾞﾊﾟｳﾞ", "ガギパヴ"],
    ["ｰ｡｢｣", "ー。「」"],
    // A voiced mark that cannot join its letter stays a mark of its own.
    ["ｱﾞ", "ア\u3099"],
    // Only width forms fold: other compatibility characters stay.
    ["㈱①ﬁ", "㈱①ﬁ"],
    ["かなカナ漢字abc", "かなカナ漢字abc"],
  ])("%s folds to %s", (text, folded) => {
    expect(foldWidth(text).text).toBe(folded);
  });

  it("maps each folded unit back to where it came from", () => {
    const { text, origin } = foldWidth("aｶﾞＢ");
    expect(text).toBe("aガB");
    expect(origin).toEqual([0, 1, 3, 4]);
  });
});

function matches(doc: string, options: Partial<FindOptions> & { search: string }): string[] {
  const query = buildSearchQuery({
    replace: "",
    caseSensitive: false,
    wholeWord: false,
    regexp: false,
    ignoreWidth: true,
    ...options,
  });
  const state = EditorState.create({ doc });
  const found: string[] = [];
  const cursor = query.getCursor(state);
  for (let next = cursor.next(); !next.done; next = cursor.next()) found.push(doc.slice(next.value.from, next.value.to));
  return found;
}

describe("searching without regard to width", () => {
  const doc = "ABC ＡＢＣ abc ｶﾞｲﾄﾞ ガイド ｶﾞｲﾄﾞ 1+1 １＋１";

  it.each([
    { search: "abc", caseSensitive: false, found: ["ABC", "ＡＢＣ", "abc"] },
    { search: "ＡＢＣ", caseSensitive: true, found: ["ABC", "ＡＢＣ"] },
    { search: "ガイド", caseSensitive: false, found: ["ｶﾞｲﾄﾞ", "ガイド", "ｶﾞｲﾄﾞ"] },
    { search: "ｶﾞｲﾄﾞ", caseSensitive: false, found: ["ｶﾞｲﾄﾞ", "ガイド", "ｶﾞｲﾄﾞ"] },
    // Regular-expression characters in a plain search mean themselves.
    { search: "1+1", caseSensitive: false, found: ["1+1", "１＋１"] },
  ])("$search (case sensitive: $caseSensitive)", ({ search, caseSensitive, found }) => {
    expect(matches(doc, { search, caseSensitive })).toEqual(found);
  });

  it.each([
    { search: "[a-c]+", found: ["ABC", "abc"] },
    { search: "Ａ\\w{2}", found: ["ABC", "abc"] },
    { search: "(?:ガ|x)イ", found: ["ｶﾞｲ", "ガイ", "ｶﾞｲ"] },
    { search: "\\u0041B", found: ["AB", "ab"] },
    { search: "[ｲ]ド", found: ["ｲﾄﾞ", "イド", "ｲﾄﾞ"] },
  ])("regular expression $search keeps its syntax", ({ search, found }) => {
    expect(matches(doc, { search, regexp: true })).toEqual(found);
  });

  it("is off unless asked for", () => {
    expect(matches(doc, { search: "abc", ignoreWidth: false })).toEqual(["ABC", "abc"]);
  });

  it("keeps a plain search's replacement literal", () => {
    const query = buildSearchQuery({ search: "a", replace: "$&$1", caseSensitive: false, wholeWord: false, regexp: false, ignoreWidth: true });
    const state = EditorState.create({ doc: "ａ" });
    const cursor = query.getCursor(state);
    expect(cursor.next().done).toBe(false);
    expect(query.replace).toBe("$$&$$1");
  });

  it("matches whole words only when asked", () => {
    expect(matches("ＡＢＣＤ ABC", { search: "abc", wholeWord: true })).toEqual(["ABC"]);
  });
});
