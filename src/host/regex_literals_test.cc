#include "host/regex_literals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

using Pieces = std::vector<std::string>;

TEST(RegexLiteralsTest, PiecesEveryMatchHolds) {
  struct Case {
    const char* pattern;
    Pieces expected;
  };
  const Case cases[] = {
      {"Velocity", {"Velocity"}},
      {"Veloc.ty", {"Veloc", "ty"}},
      {"ab+c", {"ab", "c"}},          // b is there, maybe more than once
      {"colou?r", {"colo", "r"}},     // u may be missing
      {"a*?bc", {"bc"}},
      {"x{2,3}yz", {"yz"}},
      {"(foo)bar", {"bar"}},          // groups are not read
      {"(a|b)cd", {"cd"}},            // alternation inside a group is fine
      {"[abc]def\\.md", {"def.md"}},  // escaped punctuation is itself
      {"[[:alpha:]&&[^a]]x", {"x"}},
      {"\\bword\\b", {"word"}},
      {"^# Title$", {"# Title"}},
      {"日本.*語", {"日本", "語"}},
      {"a.b", {"a", "b"}},
      {".*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(required_literals(c.pattern), c.expected) << c.pattern;
}

// Anything the scan does not read safely gives no piece at all.
TEST(RegexLiteralsTest, NothingWhereTheScanCannotTell) {
  for (const char* pattern : {"a|b", "abc|", "(?i)abc", "(?<=x)abc", "\\Qa.b\\E", "\\p{Han}語", "\\x41bc", "\\u3042x",
                              "(a)\\1bc", "[]a]bc", "[^]a]bc", "\\N{DIGIT ONE}23"}) {
    EXPECT_EQ(required_literals(pattern), Pieces{}) << pattern;
  }
}

}  // namespace
}  // namespace velora
