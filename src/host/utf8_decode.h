// UTF-8 validation and lossy decoding: every ill-formed sequence becomes one
// U+FFFD per maximal ill-formed subpart (Unicode Standard, chapter 3,
// "U+FFFD Substitution of Maximal Subparts"), so decoding never fails.
#pragma once

#include <string>
#include <string_view>

namespace velora {

// True when `bytes` is well-formed UTF-8 (no surrogates, no overlongs,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Appends `bytes` decoded to `out`; well-formed sequences are copied as they
// are, each maximal ill-formed subpart becomes U+FFFD (EF BF BD).
void append_utf8_lossy(std::string_view bytes, std::string& out);
std::string utf8_lossy(std::string_view bytes);

// The same decoding in the same single pass, plus the line-ending rule:
// every CR LF and then every remaining lone CR becomes
// LF. Answers whether a CR LF pair was seen. (CR and LF are ASCII and no
// ill-formed subpart contains an ASCII byte, so testing the raw bytes is the
// same as testing the decoded text.)
bool append_utf8_lossy_with_lf(std::string_view bytes, std::string& out);

// The same as append_utf8_lossy_with_lf on text[start..], with the result
// replacing `text` (its first `start` bytes are dropped). Works in place, so
// a large file costs no second buffer, as long as the text is well-formed;
// from the first ill-formed byte on it continues into a new buffer.
// `replacements`, when given, receives how many U+FFFD were put in.
bool utf8_lossy_with_lf_in_place(std::string& text, std::size_t start, std::size_t* replacements = nullptr);

}  // namespace velora
