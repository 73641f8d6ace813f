/*
 * Checks the UTF-16 length count and the preview window against hand-built lines. Short lines come
 * back whole, with the match columns unchanged. Long lines are cut so that at most kPreviewLeadIn
 * units precede the match and the text stays within kPreviewLength units. Each case passes byte
 * offsets and the UTF-16 column separately, and they must agree as make_line_preview expects.
 */
#include "host/match_preview.h"

#include <gtest/gtest.h>

#include <string>

namespace velora {
namespace {

TEST(MatchPreviewTest, Utf16LengthCountsSurrogatePairs) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("abc"), 3u);
  EXPECT_EQ(utf16_length("日本"), 2u);
  // "é" is one unit and the emoji lies outside the Basic Multilingual Plane, so it takes a
  // surrogate pair: 1 + 2 = 3.
  EXPECT_EQ(utf16_length("é😀"), 3u);
}

TEST(MatchPreviewTest, AShortLineIsShownWhole) {
  const LinePreview preview = make_line_preview("see the hit", 8, 11, 8);
  EXPECT_EQ(preview.text, "see the hit");
  EXPECT_EQ(preview.match_start, 8u);
  EXPECT_EQ(preview.match_end, 11u);
  EXPECT_FALSE(preview.clipped_before);
  EXPECT_FALSE(preview.clipped_after);
}

// 150 kana are 450 bytes but 150 UTF-16 units: still short enough.
TEST(MatchPreviewTest, ALineLongInBytesButShortInUnitsIsShownWhole) {
  std::string line;
  for (int i = 0; i < 150; ++i) line += "あ";
  // Byte 300 starts the 101st kana (3 bytes each), so the column is 100; a kana is one unit, so
  // match_end is 101.
  const LinePreview preview = make_line_preview(line, 300, 303, 100);
  EXPECT_EQ(preview.text, line);
  EXPECT_EQ(preview.match_start, 100u);
  EXPECT_EQ(preview.match_end, 101u);
  EXPECT_FALSE(preview.clipped_after);
}

TEST(MatchPreviewTest, ALongLineIsCutAroundTheMatch) {
  const std::string line = std::string(500, 'a') + "HIT" + std::string(500, 'b');
  // The window starts 60 units before the match, at byte 440, and takes 200 ASCII units, ending at
  // byte 640 of 1003, so both ends are clipped.
  const LinePreview preview = make_line_preview(line, 500, 503, 500);
  EXPECT_EQ(preview.text.size(), kPreviewLength);
  EXPECT_EQ(preview.match_start, kPreviewLeadIn);
  EXPECT_EQ(preview.text.substr(kPreviewLeadIn, 3), "HIT");
  EXPECT_EQ(preview.match_end, kPreviewLeadIn + 3);
  EXPECT_TRUE(preview.clipped_before);
  EXPECT_TRUE(preview.clipped_after);
}

TEST(MatchPreviewTest, ACutNeverSplitsACharacter) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += "😀";  // 2 units each
  const std::size_t start = line.size();
  line += "HIT";
  for (int i = 0; i < 100; ++i) line += "😀";
  // Column 200 is 100 emoji × 2. The 60-unit lead-in is exactly 30 emoji. After HIT, 137 units are
  // left, which fit 68 emoji (136), giving 199 in all.
  const LinePreview preview = make_line_preview(line, start, start + 3, 200);
  EXPECT_EQ(preview.match_start, kPreviewLeadIn);  // 30 whole emoji before
  EXPECT_EQ(utf16_length(preview.text), kPreviewLength - 1);  // 199: the next emoji does not fit
  EXPECT_EQ(preview.text.substr(preview.text.find("HIT") - 4, 4), "😀");
}

TEST(MatchPreviewTest, AMatchLongerThanThePreviewEndsWithIt) {
  const std::string line = std::string(10, ' ') + std::string(400, 'm');
  // The 10 leading spaces fit in the lead-in, so nothing is clipped before; the 400-unit match
  // runs past unit 200, so match_end stops there.
  const LinePreview preview = make_line_preview(line, 10, 410, 10);
  EXPECT_EQ(preview.match_start, 10u);
  EXPECT_EQ(preview.match_end, kPreviewLength);
  EXPECT_FALSE(preview.clipped_before);
  EXPECT_TRUE(preview.clipped_after);
}

}  // namespace
}  // namespace velora
