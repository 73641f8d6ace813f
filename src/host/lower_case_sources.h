// Where the characters of a lowered text come from. A case-insensitive
// search compares lower-cased lines, but scans a file's raw bytes first; these
// facts tell it which pieces of the lowered query it may look for in the raw
// bytes without missing a line.
#pragma once

#include <unicode/umachine.h>

#include <string>
#include <string_view>
#include <vector>

namespace velora {

// True when `c` lowers to itself and no other character lowers to anything
// holding `c` (final sigma included): in a lowered text it stands exactly
// where it stood in the original. True for kana, kanji, digits and
// punctuation; false for letters with case and for U+0307, which the lower
// case of U+0130 adds.
bool lowers_only_from_itself(UChar32 c);

// The non-ASCII characters, as UTF-8, whose lower case holds one of the ASCII
// characters in `ascii`: U+0130 for "i", U+212A KELVIN SIGN for "k", nothing
// for most text.
std::vector<std::string> non_ascii_sources_of(std::string_view ascii);

}  // namespace velora
