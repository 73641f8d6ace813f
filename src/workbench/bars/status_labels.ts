// What the status bar says about the active document. Encoding and line
// ends describe the file as it was read. A UTF-8 file is saved as UTF-8 with
// LF; a Shift_JIS or EUC-JP file is saved in its own encoding and line ends.
// The tooltip tells which, so the labels never claim more than they know.

export const SAVE_FORMAT_HINT = "保存時: UTF-8 / LF";
export const MISSING_ON_DISK = "ディスク上にありません";
const NONE = "—";

const LEGACY_NAMES: Record<string, string> = { shift_jis: "Shift_JIS", "euc-jp": "EUC-JP" };

export function encodingLabel(encoding: string, replacements = 0): string {
  const legacy = LEGACY_NAMES[encoding];
  if (legacy) return legacy;
  const name = encoding === "utf-8-bom" ? "UTF-8 BOM" : "UTF-8";
  return replacements > 0 ? `${name}（不正なバイト ${replacements} 箇所）` : name;
}

export function eolLabel(eol: string): string {
  return eol === "crlf" ? "CRLF" : "LF";
}

function saveFormatHint(encoding: string, eol: string): string {
  const legacy = LEGACY_NAMES[encoding];
  return legacy ? `保存時: ${legacy} / ${eolLabel(eol)}` : SAVE_FORMAT_HINT;
}

export interface StatusInput {
  path: string | null;
  isNew: boolean;
  hasDocument: boolean;
  encoding: string;
  eol: string;
  replacements: number;
  missingOnDisk: boolean;
}

export interface StatusTexts {
  pathText: string;
  pathTitle: string | undefined;
  encodingText: string;
  // The encoding item asks for attention: bytes were lost in reading.
  encodingWarns: boolean;
  eolText: string;
  formatTitle: string | undefined;
}

function pathText({ path, isNew, missingOnDisk }: StatusInput): string {
  if (path === null) return isNew ? "（未保存）" : "文書なし";
  return missingOnDisk ? `${path}（${MISSING_ON_DISK}）` : path;
}

// The path text cut at its separators, each separator a piece of its own,
// so the bar can give separators room: at the bar's size a slash right
// before a kana whose first stroke slants (ハ, パ, ノ, メ…) reads as "//".
export interface PathPiece {
  text: string;
  separator: boolean;
}

export function pathPieces(text: string): PathPiece[] {
  return text
    .split(/([\\/])/)
    .filter((piece) => piece !== "")
    .map((piece) => ({ text: piece, separator: piece === "/" || piece === "\\" }));
}

export function statusTexts(input: StatusInput): StatusTexts {
  const { path, hasDocument, encoding, eol, replacements } = input;
  return {
    pathText: pathText(input),
    pathTitle: path ?? undefined,
    encodingText: hasDocument ? encodingLabel(encoding, replacements) : NONE,
    encodingWarns: hasDocument && replacements > 0,
    eolText: hasDocument ? eolLabel(eol) : NONE,
    formatTitle: hasDocument ? saveFormatHint(encoding, eol) : undefined,
  };
}

/** "1,234 文字", or "選択 12 / 1,234 文字" while something is selected. */
export function characterCountText(characters: number, selected: number): string {
  const total = `${characters.toLocaleString("ja-JP")} 文字`;
  return selected > 0 ? `選択 ${selected.toLocaleString("ja-JP")} / ${total}` : total;
}
