#include "host/literal_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velora {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t fold_find(std::string_view haystack, std::string_view needle, std::size_t from) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t start = from; start + needle.size() <= haystack.size(); ++start) {
    std::size_t i = 0;
    while (i < needle.size() && lower(haystack[start + i]) == lower(needle[i])) ++i;
    if (i == needle.size()) return start;
  }
  return kNone;
}

// The vector code tests 16 or 32 starts at once and leaves the tail to a
// plain loop: put the needle at every offset of texts of every length
// around those sizes and compare with a plain search.
std::string filler(std::size_t length) {
  std::string text(length, 'x');
  for (std::size_t i = 0; i < length; i += 3) text[i] = 'X';
  return text;
}

// The vector code tests 16 or 32 starts at once and leaves the tail to a
// plain loop: put the needle at every offset of texts of every length
// around those sizes and compare with a plain search.
TEST(LiteralFinderTest, AgreesWithAPlainSearchAtEveryOffsetAndLength) {
  const std::string needles[] = {"q", "Zq", "needle", "NeEdLe", "日本語", "a-b", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxq"};
  for (const std::string& needle : needles) {
    for (const auto mode : {LiteralFinder::Case::Exact, LiteralFinder::Case::AsciiFold}) {
      const LiteralFinder finder(needle, mode);
      auto expect_plain = [&](const std::string& text, std::size_t from) {
        const std::size_t expected = mode == LiteralFinder::Case::Exact ? std::string_view(text).find(needle, from)
                                                                        : fold_find(text, needle, from);
        ASSERT_EQ(finder.find(text, from), expected) << needle << " in " << text << " from " << from;
      };
      for (std::size_t length = 0; length <= 100; ++length) {
        expect_plain(filler(length), 0);
        for (std::size_t at = 0; at + needle.size() <= length; ++at) {
          std::string text = filler(length);
          text.replace(at, needle.size(), needle);
          for (const std::size_t from : {std::size_t{0}, at, at + 1}) expect_plain(text, from);
        }
      }
    }
  }
}

TEST(LiteralFinderTest, CaseRules) {
  struct Case {
    std::string_view needle;
    LiteralFinder::Case mode;
    std::string_view text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"Markdown", LiteralFinder::Case::Exact, "a markdown MARKDOWN Markdown", 20},
      {"Markdown", LiteralFinder::Case::AsciiFold, "a MARKDOWN", 2},
      // Only A-Z fold: "@" (0x40) is not "`" (0x60), "[" is not "{".
      {"`{", LiteralFinder::Case::AsciiFold, "@[ `{", 3},
      // UTF-8 bytes are never folded: Ä (C3 84) is not ä (C3 A4).
      {"\xC3\xA4", LiteralFinder::Case::AsciiFold, "\xC3\x84", kNone},
      {"abc", LiteralFinder::Case::Exact, "ab", kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiteralFinder(c.needle, c.mode).find(c.text), c.expected) << c.needle << " in " << c.text;
  }
}

}  // namespace
}  // namespace velora
