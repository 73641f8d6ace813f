#include "host/regex_line_matcher.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <string>
#include <vector>

#include "host/file_searcher.h"
#include "host/lower_cased_text.h"

namespace velora {
namespace {

// The matches of ICU itself on one line (lowered first when case is
// ignored), as UTF-8 ranges of the lowered or original line.
std::size_t engine_match_count(const std::string& pattern, const std::string& line, bool match_case) {
  UErrorCode status = U_ZERO_ERROR;
  const uint32_t flags = UREGEX_UNIX_LINES | (match_case ? 0 : UREGEX_CASE_INSENSITIVE);
  const std::string text = match_case ? line : lower_cased(line);
  icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), icu::UnicodeString::fromUTF8(text), flags, status);
  std::size_t count = 0;
  while (matcher.find(status)) count += matcher.start(status) != matcher.end(status);
  return count;
}

// The raw-byte scan looks only at lines holding the pattern's literal
// pieces, ignoring case as ICU does: no line that ICU matches may be skipped,
// however its characters fold (ligatures, long s, sharp s, Kelvin sign,
// dotted capital I, final sigma, full-width letters).
TEST(RegexLineMatcherTest, TheQuickScanSkipsNoLineTheEngineMatches) {
  const std::vector<std::string> lines = {
      "Straße",     "STRASSE",     "ſtraſſe", "ﬁle ﬂow",    "FILE flow", "5 K ok",    "İstanbul", "istanbul",
      "ΟΔΟΣ",       "οδοσ",        "ＡＢＣ",  "abc",         "日本語の文書", "検索エンジン", "Velocity", "VELOCİTY",
      "velociTy x", "ﬃ office",   "ẞ",       "café CAFÉ",
  };
  const std::vector<std::string> patterns = {
      "strasse", "straße", "file", "flow", "k ok", "istanbul", "i̇stanbul", "οδος", "abc", "ａｂｃ",  "日本語",
      "文書|検索", "veloc.ty", "velocity", "ffi", "ss", "café", "\\bfile\\b", "st(r)a", "ST.*E", "o[fk]",
  };
  for (const bool match_case : {true, false}) {
    for (const std::string& pattern : patterns) {
      auto matcher = make_regex_line_matcher(pattern, match_case);
      ASSERT_TRUE(matcher.ok()) << pattern;
      FileSearcher searcher(std::move(matcher.value()), 1000, {});
      for (const std::string& line : lines) {
        std::vector<SearchMatch> found;
        searcher.search_bytes("before\n" + line + "\nafter\n", "f.md", found);
        EXPECT_EQ(found.size(), engine_match_count(pattern, line, match_case))
            << pattern << " on " << line << (match_case ? " (case)" : "");
      }
    }
  }
}

}  // namespace
}  // namespace velora
