/*
 * Pins the exact text of both records, checking that quotes and tabs in strings are escaped, an
 * empty batch gives an empty array, and a two-match batch parses.
 */
#include "host/search_result_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace velora {
namespace {

TEST(SearchResultJsonTest, BatchShapeWithEscapedText) {
  SearchMatch match{"/w/\"a\".md", 3, 4, 9, {"tab\there \"hit\"", 10, 13, false, true}};
  EXPECT_EQ(search_batch_json(7, {match}),
            R"({"searchId":7,"matches":[{"path":"/w/\"a\".md","line":3,"column":4,"columnEnd":9,)"
            R"("preview":"tab\there \"hit\"","previewStart":10,"previewEnd":13,"clippedBefore":false,)"
            R"("clippedAfter":true}]})");
  EXPECT_EQ(search_batch_json(8, {}), R"({"searchId":8,"matches":[]})");
  // With exceptions off, parse returns a discarded value on bad input, so this checks the output
  // is well-formed JSON.
  EXPECT_FALSE(nlohmann::json::parse(search_batch_json(7, {match, match}), nullptr, false).is_discarded());
}

TEST(SearchResultJsonTest, DoneShape) {
  const SearchSummary summary{120, 2, 57, true, false};
  EXPECT_EQ(search_done_json(7, summary),
            R"({"searchId":7,"done":true,"filesSearched":120,"unreadableFiles":2,"matchCount":57,)"
            R"("cancelled":true,"truncated":false})");
}

}  // namespace
}  // namespace velora
