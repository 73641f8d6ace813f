// Keys a canonical rewrite would drop, so the user can be asked first.
import { blockSourceStart, findClosingLine, sourceEnd } from "./frontmatter_block";
import { TEMPLATE_KEYS } from "./knowledge_template";
import { parseFrontmatterSource } from "./yaml_contract";

const TEMPLATE_KEY_SET: ReadonlySet<string> = new Set(TEMPLATE_KEYS);
const FINAL_LINE_BREAKS: ReadonlySet<string> = new Set(["", "\n", "\r\n", "\r"]);

/** The source of a text that is one whole block and nothing else, or null. */
function wholeBlockSource(text: string): string | null {
  const start = blockSourceStart(text);
  if (start < 0) return null;
  const endsText = (after: number) => text.length - after <= 2 && FINAL_LINE_BREAKS.has(text.slice(after));
  const breakFollows = (after: number) => text[after] === "\n" || text.startsWith("\r\n", after);
  const closing = findClosingLine(text, start, (after) => breakFollows(after) || endsText(after));
  if (closing < 0 || !endsText(closing + 3)) return null;
  return text.slice(start, sourceEnd(text, start, closing));
}

/** The block's keys outside the template, in block order; [] for anything but one block holding a map. */
export function findExtraKeys(frontmatterText: string): string[] {
  const source = wholeBlockSource(frontmatterText);
  if (source === null) return [];
  let parsed: unknown;
  try {
    parsed = parseFrontmatterSource(source);
  } catch {
    return [];
  }
  if (!(parsed instanceof Map)) return [];
  return [...parsed.keys()].filter((key: string) => !TEMPLATE_KEY_SET.has(key));
}
