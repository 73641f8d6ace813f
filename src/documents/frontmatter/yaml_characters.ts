// Characters a YAML 1.2 stream may not hold anywhere, comments included: C0
// controls other than tab, LF and CR; DEL; C1 controls other than NEL;
// U+FFFE, U+FFFF; and surrogates that are not part of a pair.
const UNPRINTABLE =
  /[\x00-\x08\x0B\x0C\x0E-\x1F\x7F-\x84\x86-\x9F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

export function hasUnprintableCharacter(text: string): boolean {
  return UNPRINTABLE.test(text);
}
