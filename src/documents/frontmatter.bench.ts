// Splitting cost against text length. Opening a file and harvesting
// completions from siblings both split whole texts, so the cost must grow
// with the length alone. Figures are printed, never asserted.
import { bench, describe } from "vitest";
import { splitFrontmatter } from "./frontmatter";

const MB = 1024 * 1024;
const SIZES_MB = [1, 2, 5, 10];
const OPTIONS = { time: 400, warmupTime: 100 };

function markdownOfLength(length: number): string {
  const paragraph = "## 見出し\n\n本文のテキスト with some *emphasis* and `code`.\n- item\n- [ ] task\n\n";
  return paragraph.repeat(Math.ceil(length / paragraph.length)).slice(0, length);
}

function thousandLineBlock(): string {
  const keys = ["id: 3f9c0d1e2a4b4c8d9e0f1a2b3c4d5e6f", "title: Hello", "tags: [a, b]", "created_at: 2024-05-01T10:00:00Z", "updated_at: 2024-05-01T10:00:00Z"];
  const extra = Array.from({ length: 1000 - keys.length }, (_, n) => `key_${n}: value ${n} "quoted" [1, 2]`);
  return `---\n${[...keys, ...extra].join("\n")}\n---\n`;
}

const BLOCK = thousandLineBlock();

for (const size of SIZES_MB) {
  const body = markdownOfLength(size * MB);
  const withoutFrontmatter = body;
  const withBlock = BLOCK + body;
  // The scan's worst case: an opening line that nothing closes, so every
  // line of the text is looked at; "----" lines make every line a candidate.
  const unclosed = `---\n${body}`;
  const unclosedDashes = `---\n${"----\n".repeat((size * MB) / 5)}`;

  describe(`${size} MB`, () => {
    bench("no frontmatter", () => void splitFrontmatter(withoutFrontmatter), OPTIONS);
    bench("1 000-line block + body", () => void splitFrontmatter(withBlock), OPTIONS);
    bench("opening line never closed", () => void splitFrontmatter(unclosed), OPTIONS);
    bench("never closed, every line ----", () => void splitFrontmatter(unclosedDashes), OPTIONS);
  });
}
