// Where the characters of a compared line come from. A case-insensitive
// search compares lines in a case-free form, but scans a file's raw bytes
// first; these facts tell it which pieces of the query it may look for in the
// raw bytes without missing a line.
#pragma once

#include <unicode/umachine.h>

#include <string>
#include <string_view>
#include <vector>

namespace velora {

enum class CaseRule {
  // The line's full lower case (literal search): U+0130 -> "i" U+0307,
  // capital sigma -> final or medial sigma by context.
  LowerCase,
  // ICU's case-insensitive matching, which folds the characters (literal
  // strings fully: "ß" is "ss"), applied to the line's full lower case
  // (regular-expression search).
  FoldedLowerCase,
};

// For a non-ASCII `c`: true when the rule leaves `c` as it is and turns no
// other character into anything holding `c`, so `c` stands in the compared
// line exactly where it stands in the original. True for kana, kanji and
// most symbols; false for letters with case and for U+0307 (from U+0130).
bool stands_for_itself(UChar32 c, CaseRule rule);

// The non-ASCII characters, as UTF-8, that the rule turns into something
// holding one of the ASCII characters in `ascii` (lower-case): U+0130 for
// "i" and KELVIN SIGN for "k" in both rules; under folding also "ß" and
// U+017F for "s", the ligature U+FB01 for "f" and "i", and a few more.
std::vector<std::string> non_ascii_sources_of(std::string_view ascii, CaseRule rule);

}  // namespace velora
