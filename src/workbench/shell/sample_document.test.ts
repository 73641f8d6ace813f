import { describe, expect, it } from "vitest";
import { SAMPLE_DOCUMENT } from "./sample_document";

describe("the built-in sample document", () => {
  const lines = SAMPLE_DOCUMENT.split("\n");

  it("is 45 lines, each ended by a line feed, without tabs or trailing blanks", () => {
    expect(lines.pop()).toBe("");
    expect(lines).toHaveLength(45);
    expect(lines.filter((line) => /\t| $/.test(line))).toEqual([]);
  });

  it("starts with the first-level heading and ends with the closing paragraph", () => {
    expect(lines[0]).toBe("# 大見出しのサンプル（H1）");
    expect(lines[40]).toBe("![サンプル画像](/sample.svg)");
    expect(lines[44]).toMatch(/^水平線の上下に余白があることを確認します。/);
  });
});
