/*
 * Checks the legacy-encoding functions against fixture files, inline bytes and name strings.
 * Detection must pick each fixture's encoding and decline every doubtful input. Decoding must
 * match the UTF-8 original up to carriage returns, and encoding must restore the exact bytes. An
 * unmappable character must be reported by its UTF-8 offset.
 */
#include "host/legacy_encoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace velora {
namespace {

// Reads a fixture as raw bytes; a file that cannot be opened yields an empty string rather than an
// error, which the ASSERT_FALSE on the original catches.
std::string fixture(const char* name) {
  std::ifstream in(std::string(VELORA_FIXTURE_DIR) + "/encodings/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the decoded text is stripped, so the original must hold no CR, while the fixture's CR bytes
// still take part in the byte-for-byte encode check.
std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The fixtures were written by iconv from utf8_original.md: kanji, kana,
// full-width digits and punctuation, half-width katakana, a table.
TEST(LegacyEncoding, RealFilesDecodeAndEncodeBackByteForByte) {
  const std::string original = fixture("utf8_original.md");
  ASSERT_FALSE(original.empty());
  struct Case {
    const char* file;
    LegacyEncoding encoding;
  };
  for (const Case& c : {Case{"shift_jis_crlf.md", LegacyEncoding::kShiftJis},
                        Case{"euc_jp.md", LegacyEncoding::kEucJp}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = fixture(c.file);
    ASSERT_EQ(detect_legacy_encoding(bytes), c.encoding);
    const auto text = decode_legacy(bytes, c.encoding);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(without_cr(*text), original);
    // Encoding the decoded text, CRs included, must give the fixture's bytes exactly, which is
    // what an unchanged save relies on.
    const LegacyEncoded back = encode_legacy(*text, c.encoding);
    ASSERT_EQ(back.status, LegacyEncoded::Status::kOk);
    EXPECT_EQ(back.bytes, bytes);
  }
}

TEST(LegacyEncoding, DetectionStaysWithUtf8WhenInDoubt) {
  struct Case {
    const char* label;
    std::string bytes;
    std::optional<LegacyEncoding> expected;
  };
  // The labels give why each input gets its answer; any input that is valid UTF-8, the empty one
  // included, stops at the first check and gets nothing.
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"pure ASCII", "# Title\n\nplain text\n", std::nullopt},
      {"valid UTF-8 Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", std::nullopt},
      {"UTF-8 Japanese with one stray Latin-1 byte",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E caf\xE9 \xE6\x97\xA5\xE6\x9C\xAC", std::nullopt},
      {"a lone high byte", "\xA4", std::nullopt},
      {"half-width katakana only: no clear Japanese reading", "\xB1\xB2\xB3", std::nullopt},
      {"invalid in both", "\x80\xFF\xFE", std::nullopt},
      {"Shift_JIS hiragana (invalid EUC-JP)", "\x82\xA0\x82\xA2\x82\xA4", LegacyEncoding::kShiftJis},
      {"two bytes that read as one kanji", "\xE6\x94", std::nullopt},
      {"kanji without kana: too little to tell", "\x93\xFA\x96\x7B\x8C\xEA", std::nullopt},
      {"Shift_JIS kanji and kana", "\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7", LegacyEncoding::kShiftJis},
      {"EUC-JP kanji and kana", "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xC7\xA4\xB9", LegacyEncoding::kEucJp},
      {"EUC-JP hiragana", "\xA4\xA2\xA4\xA4\xA4\xA6", LegacyEncoding::kEucJp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(detect_legacy_encoding(c.bytes), c.expected);
  }
}

TEST(LegacyEncoding, EncodingNamesTheFirstCharacterItCannotRepresent) {
  // "あ" then an emoji (4 bytes) then "い": the emoji starts at byte 3.
  const std::string text = "\xE3\x81\x82\xF0\x9F\x98\x80\xE3\x81\x84";
  for (const LegacyEncoding encoding : {LegacyEncoding::kShiftJis, LegacyEncoding::kEucJp}) {
    const LegacyEncoded result = encode_legacy(text, encoding);
    EXPECT_EQ(result.status, LegacyEncoded::Status::kUnmappable);
    // The offset counts UTF-8 bytes of the text before the unmappable character, not UTF-16 units.
    EXPECT_EQ(result.unmappable_offset, 3u);
  }
  // Backslash and tilde stay ASCII in code page 932.
  const LegacyEncoded ascii = encode_legacy("a\\b~c", LegacyEncoding::kShiftJis);
  ASSERT_EQ(ascii.status, LegacyEncoded::Status::kOk);
  EXPECT_EQ(ascii.bytes, "a\\b~c");
}

TEST(LegacyEncoding, NamesReadBack) {
  for (const LegacyEncoding encoding : {LegacyEncoding::kShiftJis, LegacyEncoding::kEucJp}) {
    EXPECT_EQ(legacy_encoding_from_name(legacy_encoding_name(encoding)), encoding);
  }
  // Only the exact lower-case names map back; other spellings and other encodings get nothing.
  EXPECT_EQ(legacy_encoding_from_name("utf-8"), std::nullopt);
  EXPECT_EQ(legacy_encoding_from_name("Shift_JIS"), std::nullopt);
}

}  // namespace
}  // namespace velora
