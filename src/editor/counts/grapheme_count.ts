// User-perceived characters: grapheme clusters, so 👨‍👩‍👧, が written with a
// combining mark and 🇯🇵 each count once. Text made only of characters that
// always stand alone (printable ASCII, kana, common kanji) is counted by
// length, which is much cheaper than segmenting.
const segmenter = new Intl.Segmenter("ja", { granularity: "grapheme" });

// Characters that never join a neighbour into one cluster: printable ASCII,
// full-width forms, CJK punctuation, hiragana, katakana (without the voiced
// marks U+3099/U+309A, which join), kanji. Only the runs between them are
// handed to the segmenter, with the character before each run, which a
// combining mark may join.
const STANDALONE_CLASS = "\\x20-\\x7e\\u3000-\\u3098\\u309b-\\u30ff\\u4e00-\\u9fff\\uff01-\\uff60";
const STANDALONE = new RegExp(`^[${STANDALONE_CLASS}]*$`);
const JOINABLE_RUN = new RegExp(`[^${STANDALONE_CLASS}]+`, "g");

function segmentCount(text: string): number {
  let count = 0;
  for (const _ of segmenter.segment(text)) count += 1;
  return count;
}

export function countGraphemes(text: string): number {
  if (STANDALONE.test(text)) return text.length;
  let count = 0;
  let done = 0;
  for (const run of text.matchAll(JOINABLE_RUN)) {
    const start = Math.max(done, run.index - 1);
    const end = run.index + run[0].length;
    count += start - done + segmentCount(text.slice(start, end));
    done = end;
  }
  return count + text.length - done;
}

/**
 * The count of `text` made from `source` by leaving characters out (and
 * turning some into spaces), as a line's visible text is made from the
 * line. When the source holds only characters that stand alone, so does the
 * text, whose length is then its count: a text built of pieces is counted
 * without being joined into one string (a 10 MB document's count made
 * tens of MB of such strings).
 */
export function countGraphemesFrom(source: string, text: string): number {
  return STANDALONE.test(source) ? text.length : countGraphemes(text);
}
