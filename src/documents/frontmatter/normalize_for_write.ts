// Every text the program writes is UTF-8 without a byte-order mark and with
// LF line breaks, whatever it was read as.

const LEADING_BYTE_ORDER_MARK = /^\uFEFF/;
const CR_LF_OR_LONE_CR = /\r\n?/g;

export function normalizeForWrite(text: string): string {
  return text.replace(LEADING_BYTE_ORDER_MARK, "").replace(CR_LF_OR_LONE_CR, "\n");
}
