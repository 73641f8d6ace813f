import { afterEach, describe, expect, it, vi } from "vitest";
import { findExtraKeys } from "./extra_keys";
import type { KnowledgeFrontmatter } from "./frontmatter_types";
import { TEMPLATE_KEYS } from "./knowledge_template";
import { newKnowledgeId, nowTimestamp } from "./knowledge_values";
import { formatList, writeKnowledgeFrontmatter } from "./knowledge_writer";
import { patchUpdatedAt } from "./updated_at_patch";

const lines = (...parts: string[]) => parts.map((part) => `${part}\n`).join("");

const SAMPLE: KnowledgeFrontmatter = {
  kind: "knowledge-md",
  id: "3f9c0d1e2a4b4c8d9e0f1a2b3c4d5e6f",
  title: "Hello",
  category: "",
  products: [],
  tags: ["a", "b"],
  source: "",
  createdAt: "2024-05-01T10:00:00Z",
  updatedAt: "2024-05-01T10:00:00Z",
};

describe("writeKnowledgeFrontmatter", () => {
  it("writes the eight keys in canonical order, empty values included", () => {
    expect(writeKnowledgeFrontmatter(SAMPLE)).toBe(
      lines(
        "---",
        "id: 3f9c0d1e2a4b4c8d9e0f1a2b3c4d5e6f",
        "title: Hello",
        'category: ""',
        "products: []",
        "tags: [a, b]",
        'source: ""',
        "created_at: 2024-05-01T10:00:00Z",
        "updated_at: 2024-05-01T10:00:00Z",
        "---",
      ),
    );
  });

  it("quotes a created_at of null so the text null survives the rewrite", () => {
    expect(writeKnowledgeFrontmatter({ ...SAMPLE, createdAt: "null" })).toContain('\ncreated_at: "null"\n');
  });

  it("writes a title that would read as a number in quotes", () => {
    expect(writeKnowledgeFrontmatter({ ...SAMPLE, title: "0b101" })).toContain('\ntitle: "0b101"\n');
  });

  it("follows TEMPLATE_KEYS", () => {
    const keys = writeKnowledgeFrontmatter(SAMPLE).split("\n").slice(1, 9).map((line) => line.split(":")[0]);
    expect(keys).toEqual([...TEMPLATE_KEYS]);
  });
});

describe("formatList", () => {
  it.each([
    [[], "[]"],
    [["a", "b"], "[a, b]"],
    [["", "a,b", "x[1]", "a"], '["", "a,b", "x[1]", a]'],
    [["a", "a"], "[a, a]"],
    [["yes", "12", ".inf", "C#"], '["yes", "12", ".inf", C#]'],
  ])("%j is written %s", (values, written) => {
    expect(formatList(values)).toBe(written);
  });
});

describe("patchUpdatedAt", () => {
  const STAMP = "2024-06-02T11:22:33Z";

  it("replaces the one updated_at line and keeps everything else", () => {
    const block = lines("---", "id: a", "# a comment", "updated_at: 2024-05-01T10:00:00Z  # old", "author: me", "---");
    expect(patchUpdatedAt(block, STAMP)).toBe(
      lines("---", "id: a", "# a comment", `updated_at: ${STAMP}`, "author: me", "---"),
    );
  });

  it.each([
    ["CR LF line breaks", "---\r\nupdated_at: x\r\n---\r\n", `---\r\nupdated_at: ${STAMP}\r\n---\r\n`],
    ["a lone CR", "---\rupdated_at: x\r---", `---\rupdated_at: ${STAMP}\r---`],
    ["a line after U+2028", "a: 1\u2028updated_at: x\n", `a: 1\u2028updated_at: ${STAMP}\n`],
    ["no space after the colon", "updated_at:x\n", `updated_at: ${STAMP}\n`],
    ["the very first line", "updated_at: x", `updated_at: ${STAMP}`],
  ])("patches a block with %s", (_name, block, patched) => {
    expect(patchUpdatedAt(block, STAMP)).toBe(patched);
  });

  it("quotes a time stamp that needs it", () => {
    expect(patchUpdatedAt("updated_at: x\n", "")).toBe('updated_at: ""\n');
  });

  it.each([
    ["no updated_at line", lines("---", "id: a", "---")],
    ["two updated_at lines", lines("---", "updated_at: a", "updated_at: b", "---")],
    ["a second line after U+2029", "updated_at: a\nx\u2029updated_at: b\n"],
    ["a flow mapping", lines("---", "{id: a, updated_at: b}", "---")],
    ["a quoted key", lines("---", '"updated_at": b', "---")],
    ["an indented key", lines("---", "  updated_at: b", "---")],
    ["a space before the colon", lines("---", "updated_at : b", "---")],
    ["another letter case", lines("---", "Updated_at: b", "---")],
    ["the empty text", ""],
  ])("answers null for %s", (_name, block) => {
    expect(patchUpdatedAt(block, STAMP)).toBeNull();
  });
});

describe("findExtraKeys", () => {
  it("returns the keys outside the template in block order", () => {
    const block = lines("---", "id: a", "title: b", "tags: []", "author: x", "created_at: c", "updated_at: d", "note: y", "---");
    expect(findExtraKeys(block)).toEqual(["author", "note"]);
  });

  it("keeps block order for keys that look like numbers", () => {
    expect(findExtraKeys(lines("---", "b: 1", "20: x", "id: a", "3: y", "---"))).toEqual(["b", "20", "3"]);
  });

  it.each([
    ["no final line break", "---\nid: a\nx: 1\n---"],
    ["a final lone CR", "---\nid: a\nx: 1\n---\r"],
    ["CR LF throughout", "---\r\nid: a\r\nx: 1\r\n---\r\n"],
  ])("accepts a block with %s", (_name, block) => {
    expect(findExtraKeys(block)).toEqual(["x"]);
  });

  it.each([
    ["the empty text", ""],
    ["text after the block", "---\nx: 1\n---\nbody"],
    ["two blank lines after the block", "---\nx: 1\n---\n\n"],
    ["a second block", "---\nx: 1\n---\ny: 2\n---\n"],
    ["no opening line", "x: 1\n---\n"],
    ["an empty source", "---\n\n---\n"],
    ["a list", "---\n- x\n---\n"],
    ["a scalar", "---\nword\n---\n"],
    ["a parse error", "---\nx: [1\n---\n"],
    ["a repeated key", "---\nx: 1\nx: 2\n---\n"],
  ])("answers an empty list for %s", (_name, text) => {
    expect(findExtraKeys(text)).toEqual([]);
  });
});

describe("generated values", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("makes ids of 32 lower-case hexadecimal characters from version-4 UUIDs", () => {
    const ids = Array.from({ length: 50 }, newKnowledgeId);
    for (const id of ids) {
      expect(id).toMatch(/^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$/);
    }
    expect(new Set(ids).size).toBe(ids.length);
  });

  it.each([
    ["2024-05-01T10:00:00.999Z", "2024-05-01T10:00:00Z"],
    ["2024-01-02T03:04:05.000Z", "2024-01-02T03:04:05Z"],
    ["2024-12-31T23:59:59.999Z", "2024-12-31T23:59:59Z"],
  ])("stamps %s as %s", (now, stamp) => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(now));
    expect(nowTimestamp()).toBe(stamp);
  });
});
