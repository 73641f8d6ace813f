// Generated round trips: whatever the writer produces, the reader gives back
// field for field; and splitting never loses or adds a character.
import { describe, expect, it } from "vitest";
import { splitFrontmatter } from "./frontmatter";
import type { KnowledgeFrontmatter } from "./frontmatter_types";
import { writeKnowledgeFrontmatter } from "./knowledge_writer";

/** mulberry32: small, fast and good enough to spread test cases; seeded so a failure repeats. */
function seededRandom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

type Random = () => number;
const pick = <T,>(random: Random, items: readonly T[]): T => items[Math.floor(random() * items.length)]!;
const count = (random: Random, max: number) => Math.floor(random() * (max + 1));

const CONTROL_CHARACTERS = [...Array(32).keys(), 0x7f, 0x80, 0x85, 0x9f].map((code) => String.fromCharCode(code));
const ALPHABET = [
  ..."!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
  ..."0123456789",
  ..."abcxyzABCXYZ",
  " ", "\t", "\r", "\n", "\r\n",
  "\u3000", "\uFEFF", "\u2028", "\u2029", "\u00A0",
  ...CONTROL_CHARACTERS,
  "\uD800", "\uDC00", "\uD83D\uDE00", "\uFFFE",
  ..."日本語のテキスト「」、。",
  "---", "\n---\n", "#", ": ", " #",
];

// Whole values that the reader might take for something other than text.
const SPECIAL_WORDS = [
  "true", "False", "NULL", "null", "~", "yes", "No", "on", "OFF", "<<",
  "0b101", "-0b1", "0o17", "+0o7", "0x1F", "+0x1F", "-0x1f", "0X1F", "1_000",
  ".inf", "-.inf", "+.INF", ".nan", ".NaN", "-.nan", "12", "-3", "007", "1.", ".5",
  "-.5", "1.50", "1e3", "+1.5E-3", "1e999", "2024-05-01T10:00:00Z", "C#", "a:b", "...",
];

function generatedText(random: Random, maxLength: number): string {
  if (random() < 0.2) return pick(random, SPECIAL_WORDS);
  let text = "";
  for (let n = count(random, maxLength); n > 0; n--) text += pick(random, ALPHABET);
  return text;
}

function generatedList(random: Random): string[] {
  return Array.from({ length: count(random, 4) }, () => generatedText(random, 8));
}

function generatedFrontmatter(random: Random): KnowledgeFrontmatter {
  return {
    kind: "knowledge-md",
    id: generatedText(random, 32),
    title: generatedText(random, 12),
    category: generatedText(random, 6),
    products: generatedList(random),
    tags: generatedList(random),
    source: generatedText(random, 10),
    createdAt: generatedText(random, 20),
    updatedAt: generatedText(random, 20),
  };
}

describe("round trips on generated values", () => {
  it("reads every written knowledge frontmatter back unchanged, body included", () => {
    const random = seededRandom(20240501);
    for (let run = 0; run < 3000; run++) {
      const frontmatter = generatedFrontmatter(random);
      const body = generatedText(random, 30);
      const split = splitFrontmatter(writeKnowledgeFrontmatter(frontmatter) + body);
      expect({ run, frontmatter: split.frontmatter, body: split.body }).toEqual({ run, frontmatter, body });
    }
  });

  // Lines that make inputs look like frontmatter often enough to matter.
  const LINES = ["---", "--- ", "----", "...", "", "a: 1", "a: 1", "id: x", "- item", "[", "key: [a, b]", "# c", "\uFEFF---"];
  const BREAKS = ["\n", "\n", "\r\n", "\r"];

  it("keeps frontmatterText followed by body equal to the input", () => {
    const random = seededRandom(7);
    for (let run = 0; run < 3000; run++) {
      let text = random() < 0.8 ? "---" + pick(random, BREAKS) : "";
      for (let n = count(random, 6); n > 0; n--) {
        text += (random() < 0.8 ? pick(random, LINES) : generatedText(random, 6)) + pick(random, BREAKS);
      }
      if (random() < 0.5) text = text.slice(0, Math.max(0, text.length - count(random, 2)));
      const split = splitFrontmatter(text);
      expect(split.frontmatterText + split.body).toBe(text);
      if (split.frontmatter === null) expect(split.body).toBe(text);
      else expect(split.frontmatterText).toMatch(/^---\r?\n[^]*\n---\r?\n$/);
    }
  });
});
