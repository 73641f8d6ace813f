// Half-width and full-width forms of the same character, for the find
// panel's "全角/半角を区別しない". Folding follows NFKC, but only for the
// width forms: full-width ASCII becomes ASCII, the ideographic space a space,
// half-width katakana (a voiced mark included) full-width katakana. Other
// compatibility characters (㈱, ①, ligatures) keep their own identity.

const FULL_WIDTH_ASCII_FIRST = 0xff01;
const FULL_WIDTH_ASCII_LAST = 0xff5e;
const IDEOGRAPHIC_SPACE = 0x3000;
const HALF_WIDTH_KANA_FIRST = 0xff61;
const HALF_WIDTH_KANA_LAST = 0xff9f;
const VOICED_MARKS = "\uff9e\uff9f";

function isHalfWidthKana(code: number): boolean {
  return code >= HALF_WIDTH_KANA_FIRST && code <= HALF_WIDTH_KANA_LAST;
}

/** The width form's folded text starting at `i`, and how many code units it takes. */
function foldAt(text: string, i: number): { folded: string; length: number } {
  const code = text.charCodeAt(i);
  if (code >= FULL_WIDTH_ASCII_FIRST && code <= FULL_WIDTH_ASCII_LAST) {
    return { folded: String.fromCharCode(code - 0xfee0), length: 1 };
  }
  if (code === IDEOGRAPHIC_SPACE) return { folded: " ", length: 1 };
  if (isHalfWidthKana(code)) {
    // ｶﾞ is one letter, ガ: NFKC composes a voiced mark with the kana before it.
    if (VOICED_MARKS.includes(text.charAt(i + 1))) {
      const pair = text.slice(i, i + 2).normalize("NFKC");
      if (pair.length === 1) return { folded: pair, length: 2 };
    }
    return { folded: text.charAt(i).normalize("NFKC"), length: 1 };
  }
  return { folded: text.charAt(i), length: 1 };
}

/**
 * The text with its width forms folded, and for each code unit of the result
 * the offset in `text` it came from (one more entry for the end), so that a
 * match found in the folded text can be mapped back.
 */
export function foldWidth(text: string): { text: string; origin: number[] } {
  let out = "";
  const origin: number[] = [];
  for (let i = 0; i < text.length; ) {
    const { folded, length } = foldAt(text, i);
    for (let k = 0; k < folded.length; k++) origin.push(i);
    out += folded;
    i += length;
  }
  origin.push(text.length);
  return { text: out, origin };
}

// Every spelling of a folded character, itself first. Built once from the
// width ranges, since the set is small and fixed.
let spellingTable: Map<string, string[]> | null = null;

function spellings(): Map<string, string[]> {
  if (spellingTable) return spellingTable;
  const table = new Map<string, string[]>();
  const add = (spelling: string) => {
    const folded = foldWidth(spelling).text;
    if (folded === spelling || folded.length !== 1) return;
    const list = table.get(folded) ?? [folded];
    list.push(spelling);
    table.set(folded, list);
  };
  for (let code = FULL_WIDTH_ASCII_FIRST; code <= FULL_WIDTH_ASCII_LAST; code++) add(String.fromCharCode(code));
  add(String.fromCharCode(IDEOGRAPHIC_SPACE));
  for (let code = HALF_WIDTH_KANA_FIRST; code <= HALF_WIDTH_KANA_LAST; code++) {
    const kana = String.fromCharCode(code);
    add(kana);
    for (const mark of VOICED_MARKS) add(kana + mark);
  }
  spellingTable = table;
  return table;
}

/** Every way the (folded) character `folded` can be written. */
export function widthSpellings(folded: string): readonly string[] {
  return spellings().get(folded) ?? [folded];
}
