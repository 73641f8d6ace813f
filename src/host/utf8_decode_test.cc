/*
 * Checks the UTF-8 decoder against two tables of inputs. kLossyCases pairs raw bytes with their
 * lossy decoding, and kLineCases adds the CR/LF rewrite and whether a CR LF pair was seen. A third
 * test feeds both tables, plus a few mixed inputs, to the in-place form and compares it with the
 * appending form. The lossy table also serves as the validity oracle, so is_valid_utf8 needs no
 * expectation column of its own. Each EXPECT streams the row's label, so a failure names its row.
 */
#include "host/utf8_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

// A macro rather than a constant, so it can sit between adjacent string literals and join them by
// literal concatenation in the expected texts.
#define R "\xEF\xBF\xBD"  // U+FFFD

struct LossyCase {
  const char* label;
  // std::string rather than const char*, so a row can hold an embedded NUL, as the last row does.
  std::string bytes;
  std::string decoded;
};

// One U+FFFD per maximal ill-formed subpart (Unicode Standard, chapter 3).
const LossyCase kLossyCases[] = {
    {"empty", "", ""},
    {"ascii", "plain text", "plain text"},
    {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
    {"three-byte Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"four-byte emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"U+D7FF and U+E000 are not surrogates", "\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"Table 3-8 of the standard", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     "a" R R R "b" R "c" R R "d"},
    {"overlong two-byte slash C0 AF", "\xC0\xAF", R R},
    {"overlong C1 BF", "\xC1\xBF", R R},
    {"overlong three-byte E0 80 AF", "\xE0\x80\xAF", R R R},
    {"overlong four-byte F0 80 80 AF", "\xF0\x80\x80\xAF", R R R R},
    {"high surrogate ED A0 80", "\xED\xA0\x80", R R R},
    {"low surrogate ED BF BF", "\xED\xBF\xBF", R R R},
    {"above U+10FFFF F4 90 80 80", "\xF4\x90\x80\x80", R R R R},
    {"F5 lead", "\xF5\x80\x80\x80", R R R R},
    {"FF", "a\xFF" "b", "a" R "b"},
    {"UTF-16 mark FF FE", "\xFF\xFE" "a", R R "a"},
    {"lone continuation bytes", "\x80\xBF\x80", R R R},
    {"two-byte cut at the end", "a\xC3", "a" R},
    {"two-byte cut by ASCII", "\xC3" "a", R "a"},
    {"three-byte cut at the end", "\xE6\x97", R},
    {"three-byte cut by ASCII", "\xE6\x97" "a", R "a"},
    {"E0 A0 cut", "\xE0\xA0", R},
    {"four-byte cut after three", "\xF0\x9F\x98", R},
    {"four-byte cut by a new lead", "\xF0\x9F\xC3\xA9", R "\xC3\xA9"},
    {"lead then lead", "\xC2\xC2\xA9", R "\xC2\xA9"},
    {"bad byte between ASCII blocks", "abcdefghij\xFFklmnopqrstuvwxyz", "abcdefghij" R "klmnopqrstuvwxyz"},
    {"NUL is well-formed", std::string("a\0b", 3), std::string("a\0b", 3)},
};

TEST(Utf8DecodeTest, ReplacesEachMaximalSubpartOnce) {
  for (const LossyCase& c : kLossyCases) {
    EXPECT_EQ(utf8_lossy(c.bytes), c.decoded) << c.label;
    // An input counts as well-formed exactly when its decoded text equals its bytes. This holds
    // because well-formed sequences are copied unchanged and every ill-formed subpart is
    // rewritten.
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.decoded) << c.label;
  }
}

// Appending must keep what `out` already holds: "x" stays, and the single ill-formed byte adds one
// U+FFFD after it.
TEST(Utf8DecodeTest, AppendKeepsWhatIsThere) {
  std::string out = "x";
  append_utf8_lossy("\xFF", out);
  EXPECT_EQ(out, "x" R);
}

// `crlf` is the expected return value: true only when at least one CR LF pair occurs, since a lone
// CR is converted without setting it.
struct LineCase {
  const char* label;
  std::string bytes;
  std::string text;
  bool crlf;
};

// The rows pin down the order of the two rewrites. In CR CR LF the first CR is lone and the pair
// after it counts, giving two LFs and true. LF CR also gives two LFs, but false, because that CR
// is not followed by LF.
const LineCase kLineCases[] = {
    {"no line break", "abc", "abc", false},
    {"one CR LF", "\r\n", "\n", true},
    {"CR LF, LF, lone CR", "a\r\nb\nc\rd", "a\nb\nc\nd", true},
    {"lone CR only", "a\rb", "a\nb", false},
    {"CR CR LF", "\r\r\n", "\n\n", true},
    {"LF CR", "\n\r", "\n\n", false},
    {"CR at the end", "a\r", "a\n", false},
    {"CR LF after eight ASCII bytes", "0123456789\r\n0123456789", "0123456789\n0123456789", true},
    {"cut sequence before CR LF", "\xE6\x97\r\n", R "\n", true},
    {"Japanese lines", "\xE6\x97\xA5\r\n\xE6\x9C\xAC", "\xE6\x97\xA5\n\xE6\x9C\xAC", true},
};

TEST(Utf8DecodeTest, LineEndingsBecomeLf) {
  for (const LineCase& c : kLineCases) {
    std::string out;
    EXPECT_EQ(append_utf8_lossy_with_lf(c.bytes, out), c.crlf) << c.label;
    EXPECT_EQ(out, c.text) << c.label;
  }
}

// The in-place form gives what the appending form gives, also when it has to
// leave the buffer part-way (an ill-formed byte after some CR LFs).
TEST(Utf8DecodeTest, InPlaceMatchesAppending) {
  // The extra inputs place ill-formed bytes at different positions around line breaks: right after
  // a pair, at the very end, between lone CRs, inside a cut sequence and after a long ASCII run.
  std::vector<std::string> inputs = {"a\r\nb\xFF\r\nc", "a\r\n\xFF", "x\ry\r\n\xC0\xAF\rz",
                                     "\xE6\x97\xA5\r\n\xE6\x97", "0123456789abcdef\r\n\xED\xA0\x80"};
  for (const LossyCase& c : kLossyCases) inputs.push_back(c.bytes);
  for (const LineCase& c : kLineCases) inputs.push_back(c.bytes);
  for (const std::string& input : inputs) {
    // Each input is tried from offset 0 and from offset 1. Offset 1 can start inside a multi-byte
    // sequence, which both forms must then treat as ill-formed. The reference is the appending
    // form run on the same suffix.
    for (const std::size_t start : {std::size_t{0}, std::size_t{1}}) {
      // Only the empty input is skipped here, since offset 1 would lie past its end.
      if (start > input.size()) continue;
      std::string expected;
      const bool expected_crlf = append_utf8_lossy_with_lf(std::string_view(input).substr(start), expected);
      // A fresh copy for each call, because the in-place form overwrites its argument.
      std::string text = input;
      EXPECT_EQ(utf8_lossy_with_lf_in_place(text, start), expected_crlf) << input;
      EXPECT_EQ(text, expected) << input;
    }
  }
}

}  // namespace
}  // namespace velora
