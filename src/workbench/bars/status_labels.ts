// What the status bar says about the active document. Encoding and line
// ends describe the file as it was read; saving always writes UTF-8 with LF,
// which the tooltip tells, so the labels never claim more than they know.

export const SAVE_FORMAT_HINT = "保存時: UTF-8 / LF";
const NONE = "—";

export function encodingLabel(encoding: string): string {
  return encoding === "utf-8-bom" ? "UTF-8 BOM" : "UTF-8";
}

export function eolLabel(eol: string): string {
  return eol === "crlf" ? "CRLF" : "LF";
}

export interface StatusInput {
  path: string | null;
  isNew: boolean;
  hasDocument: boolean;
  encoding: string;
  eol: string;
}

export interface StatusTexts {
  pathText: string;
  pathTitle: string | undefined;
  encodingText: string;
  eolText: string;
  formatTitle: string | undefined;
}

export function statusTexts({ path, isNew, hasDocument, encoding, eol }: StatusInput): StatusTexts {
  return {
    pathText: path ?? (isNew ? "（未保存）" : "文書なし"),
    pathTitle: path ?? undefined,
    encodingText: hasDocument ? encodingLabel(encoding) : NONE,
    eolText: hasDocument ? eolLabel(eol) : NONE,
    formatTitle: hasDocument ? SAVE_FORMAT_HINT : undefined,
  };
}
