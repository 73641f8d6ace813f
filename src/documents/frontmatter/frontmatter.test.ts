import { describe, expect, it } from "vitest";
import { textOf } from "../../editor/document_text";
import { splitDocumentText, splitFrontmatter } from "./frontmatter";
import { locateFrontmatterBlock } from "./frontmatter_block";
import { classifyFrontmatter } from "./frontmatter_classify";
import type { KnowledgeFrontmatter } from "./frontmatter_types";
import { normalizeForWrite } from "./normalize_for_write";

const lines = (...parts: string[]) => parts.map((part) => `${part}\n`).join("");
const KNOWLEDGE_BLOCK = lines("---", "id: a", "title: b", "tags: []", "created_at: x", "updated_at: y", "---");

function knowledge(fields: Partial<KnowledgeFrontmatter>): KnowledgeFrontmatter {
  return {
    kind: "knowledge-md", id: "", title: "", category: "", products: [], tags: [],
    source: "", createdAt: "null", updatedAt: "null", ...fields,
  };
}

// name, text, expected body, expected frontmatterText
const CLOSING_CASES: [string, string, string, string][] = [
  ["an empty source", "---\n\n---\nHello", "Hello", "---\n\n---\n"],
  ["a comment-only source", "---\n# c\n---\n", "", "---\n# c\n---\n"],
  ["a null source", "---\n~\n---\nx", "x", "---\n~\n---\n"],
  ["CR LF line breaks", "---\r\na: 1\r\n---\r\nHello\r\n", "Hello\r\n", "---\r\na: 1\r\n---\r\n"],
  ["an empty source with CR LF", "---\r\n\r\n---\r\nx", "x", "---\r\n\r\n---\r\n"],
  ["mixed line breaks", "---\r\na: 1\n---\r\nx", "x", "---\r\na: 1\n---\r\n"],
  ["a later --- line in the body", "---\na: 1\n---\nb\n---\nc", "b\n---\nc", "---\na: 1\n---\n"],
  ["a body opening with a blank line", "---\na: 1\n---\n\nx", "\nx", "---\na: 1\n---\n"],
];

const NO_BLOCK_CASES: [string, string][] = [
  ["two --- lines at the start", "---\n---\nHello"],
  ["--- as the last line, without a line break", "---\na: 1\n---"],
  ["--- followed by a lone CR", "---\na: 1\n---\rHello"],
  ["a lone CR before the closing line", "---\na: 1\r---\nHello"],
  ["a leading byte-order mark", "\uFEFF---\na: 1\n---\nHello"],
  ["a leading space", " ---\na: 1\n---\nHello"],
  ["text after the opening ---", "--- a\nb: 1\n---\nHello"],
  ["a lone CR after the opening ---", "---\ra: 1\n---\nHello"],
  ["no closing line", "---\na: 1\nHello"],
  ["a repeated key", "---\na: 1\na: 2\n---\nHello"],
  ["an unclosed bracket", "---\na: [1\n---\nHello"],
  ["a list source", "---\n- a\n- b\n---\nHello"],
  ["a single word", "---\nword\n---\nHello"],
  ["a quoted empty text", "---\n''\n---\nHello"],
  ["an unknown tag", "---\na: !x 1\n---\nHello"],
  ["a control character", "---\na: \u0007\n---\nHello"],
  ["the empty text", ""],
  ["plain Markdown", "# Title\n\ntext"],
];

describe("splitFrontmatter: the block's shape", () => {
  it("splits a knowledge block from its body", () => {
    expect(splitFrontmatter(KNOWLEDGE_BLOCK + "Hello")).toEqual({
      frontmatter: knowledge({ id: "a", title: "b", createdAt: "x", updatedAt: "y" }),
      body: "Hello",
      frontmatterText: KNOWLEDGE_BLOCK,
    });
  });

  it("reads a block without all five knowledge keys as generic", () => {
    const block = lines("---", "id: a", "title: b", "created_at: x", "updated_at: y", "---");
    const split = splitFrontmatter(block + "Hello");
    expect(split.frontmatter?.kind).toBe("generic");
    expect(split.body).toBe("Hello");
  });

  it.each(CLOSING_CASES)("closes the block with %s", (_name, text, body, frontmatterText) => {
    const split = splitFrontmatter(text);
    expect(split.frontmatter?.kind).toBe("generic");
    expect(split.body).toBe(body);
    expect(split.frontmatterText).toBe(frontmatterText);
  });

  it.each(NO_BLOCK_CASES)("finds no frontmatter with %s", (_name, text) => {
    expect(splitFrontmatter(text)).toEqual({ frontmatter: null, body: text, frontmatterText: "" });
  });
});

describe("splitDocumentText", () => {
  // An editor text has LF line breaks only.
  const texts = [
    KNOWLEDGE_BLOCK + "Hello",
    "---\n---\n---\nHello",
    "---\na: 1\n----\n---\nHello",
    ...CLOSING_CASES.map((c) => c[1]),
    ...NO_BLOCK_CASES.map((c) => c[1]),
  ];

  it.each(texts.filter((text) => !text.includes("\r")))("splits %j as splitFrontmatter splits its string", (text) => {
    const split = splitDocumentText(textOf(text));
    expect({ ...split, body: split.body.toString() }).toEqual(splitFrontmatter(text));
  });
});

describe("locateFrontmatterBlock", () => {
  it.each(["----", "--- ", "...", " ---", "---x", "--"])("does not close the block with the line %j", (line) => {
    const text = `---\na: 1\n${line}\nb: 2\n---\nbody`;
    expect(locateFrontmatterBlock(text)).toEqual({ source: `a: 1\n${line}\nb: 2`, end: text.length - 4 });
  });
});

describe("splitFrontmatter: knowledge fields", () => {
  const read = (...fieldLines: string[]) => splitFrontmatter(lines("---", ...fieldLines, "---")).frontmatter;
  const required = ["id: a", "title: b", "tags: []", "created_at: x", "updated_at: y"];

  it.each([
    ["a time stamp stays text", ["created_at: 2024-05-01T10:00:00Z"], { createdAt: "2024-05-01T10:00:00Z" }],
    ["an empty created_at gives null", ["created_at:"], { createdAt: "null" }],
    ["an empty updated_at gives null", ["updated_at: ~"], { updatedAt: "null" }],
    ["an empty title gives the empty text", ["title:"], { title: "" }],
    ["id 0123 gives 123", ["id: 0123"], { id: "123" }],
    ["title 1.50 gives 1.5", ["title: 1.50"], { title: "1.5" }],
    ["title yes stays yes", ["title: yes"], { title: "yes" }],
    ["title TRUE gives true", ["title: TRUE"], { title: "true" }],
    ["title 0b101 gives 5", ["title: 0b101"], { title: "5" }],
    ["a quoted title stays as written", ['title: "0b101"'], { title: "0b101" }],
    ["a single-word tags gives no tags", ["tags: word"], { tags: [] }],
    ["a flow list of a, 1 and null", ["tags: [a, 1, null]"], { tags: ["a", "1", "null"] }],
    ["a block list of products", ["products:", "  - x", "  - 2.0"], { products: ["x", "2"] }],
    ["a map as products gives none", ["products: {a: 1}"], { products: [] }],
    ["a category and a source", ["category: c", "source: https://example.com/a#b"], { category: "c", source: "https://example.com/a#b" }],
    ["a list standing for a title", ["title: [a, b]"], { title: "[a, b]" }],
    ["keys outside the template are left out", ["author: me", "<<: x"], {}],
  ] as const)("%s", (_name, overrides, fields) => {
    const merged = new Map(required.map((line) => [line.split(":")[0], line]));
    const extra: string[] = [];
    for (const line of overrides) {
      const key = line.split(":")[0]!;
      if (merged.has(key)) merged.set(key, line);
      else extra.push(line);
    }
    expect(read(...merged.values(), ...extra)).toEqual(
      knowledge({ id: "a", title: "b", createdAt: "x", updatedAt: "y", ...fields }),
    );
  });
});

describe("classifyFrontmatter", () => {
  it("needs id, title, tags, created_at and updated_at, whatever their values", () => {
    const map = new Map<string, unknown>([["id", null], ["title", null], ["tags", null], ["created_at", null], ["updated_at", null]]);
    expect(classifyFrontmatter(map)).toEqual(knowledge({}));
    const withoutTags = new Map([...map].filter(([key]) => key !== "tags"));
    expect(classifyFrontmatter(withoutTags)).toEqual({ kind: "generic", raw: withoutTags });
  });
});

describe("normalizeForWrite", () => {
  it.each([
    ["\uFEFFa\r\nb\rc\n", "a\nb\nc\n"],
    ["a\uFEFFb", "a\uFEFFb"],
    ["\uFEFF\uFEFFa", "\uFEFFa"],
    ["\r\r\n\n", "\n\n\n"],
    ["", ""],
  ])("%j becomes %j", (text, written) => {
    expect(normalizeForWrite(text)).toBe(written);
  });
});
