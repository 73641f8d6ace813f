// Splitting cost against text length. Opening a file and harvesting
// completions from siblings both split whole texts, so the cost must grow
// with the length alone. Figures are printed, never asserted.
import { bench, describe } from "vitest";
import { splitFrontmatter } from "./frontmatter";

const MB = 1024 * 1024;
const SIZES_MB = [1, 2, 5, 10];

function markdownOfLength(length: number): string {
  const paragraph = "## 見出し\n\n本文のテキスト with some *emphasis* and `code`.\n- item\n- [ ] task\n\n";
  return paragraph.repeat(Math.ceil(length / paragraph.length)).slice(0, length);
}

function thousandLineBlock(): string {
  const keys = ["id: 3f9c0d1e2a4b4c8d9e0f1a2b3c4d5e6f", "title: Hello", "tags: [a, b]", "created_at: 2024-05-01T10:00:00Z", "updated_at: 2024-05-01T10:00:00Z"];
  const extra = Array.from({ length: 1000 - keys.length }, (_, n) => `key_${n}: value ${n} "quoted" [1, 2]`);
  return `---\n${[...keys, ...extra].join("\n")}\n---\n`;
}

// Each text is built just before its own run and dropped after it, so the
// runs do not share a heap crowded with every other size's texts.
function benchSplit(name: string, makeText: () => string): void {
  let text = "";
  bench(name, () => void splitFrontmatter(text), {
    time: 400,
    warmupTime: 100,
    setup: () => {
      text = makeText();
    },
    teardown: () => {
      text = "";
    },
  });
}

for (const size of SIZES_MB) {
  const length = size * MB;
  describe(`${size} MB`, () => {
    benchSplit("no frontmatter", () => markdownOfLength(length));
    benchSplit("1 000-line block + body", () => thousandLineBlock() + markdownOfLength(length));
    // The scan's worst cases: an opening line that nothing closes, so the
    // whole text is looked at; with "----" lines every line is a candidate.
    benchSplit("opening line never closed", () => `---\n${markdownOfLength(length)}`);
    benchSplit("never closed, every line ----", () => `---\n${"----\n".repeat(length / 5)}`);
  });
}
