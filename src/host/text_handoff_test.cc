/*
 * Exercises the handoff route helpers and TextHandoff: reading a token from a request path,
 * building the URL, which texts qualify by size and leading mark, single use of tokens, expiry,
 * and eviction by count and by bytes. Times are passed from a zero time point, so lifetime checks
 * do not depend on the real clock.
 */
#include "host/text_handoff.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velora {
namespace {

using Clock = TextHandoff::Clock;
using std::chrono::seconds;

TEST(TextHandoffTest, ReadsTheTokenOfARequest) {
  const struct {
    const char* request;
    std::optional<std::string_view> token;
  } cases[] = {
      {"/handoff/0123abcd", "0123abcd"},
      {"/handoff/", ""},
      {"/handoff", std::nullopt},
      {"/index.html", std::nullopt},
      {"/assets/handoff/0123abcd", std::nullopt},
  };
  // "/handoff/" gives an empty token rather than nothing, while "/handoff" lacks the trailing
  // slash and fails the prefix match.
  for (const auto& c : cases) EXPECT_EQ(handoff_token(c.request), c.token) << c.request;
  EXPECT_EQ(handoff_url("0123abcd"), "velora://app/handoff/0123abcd");
  // Removing the origin from the URL leaves the request path, so the URL and the parser agree on
  // the token.
  EXPECT_EQ(handoff_token(handoff_url("0123abcd").substr(std::string_view("velora://app").size())), "0123abcd");
}

TEST(TextHandoffTest, HandsOffOnlyLongTextsWithoutAByteOrderMark) {
  const std::string long_text(kHandoffMinBytes, 'a');
  EXPECT_TRUE(goes_by_handoff(long_text));
  EXPECT_FALSE(goes_by_handoff(long_text.substr(1)));
  EXPECT_FALSE(goes_by_handoff("\xEF\xBB\xBF" + long_text));
  // Only the full three-byte mark blocks the route; two of its bytes do not.
  EXPECT_TRUE(goes_by_handoff("\xEF\xBB" + long_text));
}

TEST(TextHandoffTest, GivesEachTextOutOnceUnderItsOwnToken) {
  TextHandoff handoff;
  const std::string first = handoff.put("一つ目");
  const std::string second = handoff.put("二つ目");
  EXPECT_NE(first, second);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(handoff.take(second), "二つ目");
  EXPECT_EQ(handoff.take(second), std::nullopt);
  EXPECT_EQ(handoff.take(first), "一つ目");
  EXPECT_EQ(handoff.waiting(), 0u);
}

TEST(TextHandoffTest, RefusesTokensItNeverGave) {
  TextHandoff handoff;
  const std::string token = handoff.put("text");
  // The empty, truncated, extended and all-zero tokens must all miss without using up the real
  // one.
  for (const std::string& asked : {std::string(), token.substr(0, 31), token + "0", std::string(32, '0')}) {
    EXPECT_EQ(handoff.take(asked), std::nullopt) << asked;
  }
  EXPECT_EQ(handoff.take(token), "text");
}

TEST(TextHandoffTest, DropsTextsLeftTooLong) {
  TextHandoff handoff(HandoffLimits{.max_texts = 4, .max_bytes = 100, .lifetime = seconds(60)});
  const Clock::time_point start{};
  const std::string old = handoff.put("old", start);
  const std::string recent = handoff.put("recent", start + seconds(30));
  // At start+60, "old" is exactly 60 seconds old and expires, while "recent" is 30 seconds old and
  // stays.
  EXPECT_EQ(handoff.take(old, start + seconds(60)), std::nullopt);
  EXPECT_EQ(handoff.take(recent, start + seconds(60)), "recent");

  handoff.put("never fetched", start);
  // "never fetched" carries since=start, so it is 61 seconds old here.
  handoff.drop_expired(start + seconds(61));
  EXPECT_EQ(handoff.waiting(), 0u);
}

TEST(TextHandoffTest, DropsTheOldestBeyondItsBounds) {
  TextHandoff by_count(HandoffLimits{.max_texts = 2, .max_bytes = 100, .lifetime = seconds(60)});
  const std::string a = by_count.put("a");
  const std::string b = by_count.put("b");
  const std::string c = by_count.put("c");
  // The third put finds two waiting; 2+1 > 2 drops "a".
  EXPECT_EQ(by_count.take(a), std::nullopt);
  EXPECT_EQ(by_count.take(b), "b");
  EXPECT_EQ(by_count.take(c), "c");

  TextHandoff by_size(HandoffLimits{.max_texts = 4, .max_bytes = 10, .lifetime = seconds(60)});
  const std::string six = by_size.put(std::string(6, 'x'));
  // 6+4 = 10 is not over 10, so both stay. The five-byte put then gives 15 > 10, which drops the
  // six and leaves 4+5 = 9.
  const std::string four = by_size.put(std::string(4, 'y'));
  const std::string five = by_size.put(std::string(5, 'z'));
  EXPECT_EQ(by_size.take(six), std::nullopt);
  EXPECT_EQ(by_size.take(four), std::string(4, 'y'));
  EXPECT_EQ(by_size.take(five), std::string(5, 'z'));
}

}  // namespace
}  // namespace velora
