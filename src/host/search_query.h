// A workspace search query as the page sends it, and its compilation into
// a LineMatcher. Bad queries are refused here, before any file is read.
#pragma once

#include <memory>
#include <string>

#include "host/host_error.h"
#include "host/line_matcher.h"
#include "host/result.h"

namespace velora {

struct SearchQuery {
  std::string text;         // UTF-8, one line
  bool regex = false;       // ICU regular expression instead of literal text
  bool match_case = false;  // otherwise compared in full Unicode lower case
};

// Io errors (the page sees "io error: " before each):
//   "search text is empty"
//   "search text spans more than one line" (it holds a CR or an LF)
//   "search text is not valid UTF-8"
//   "invalid regular expression: <ICU error name> at offset <UTF-16 index>"
Result<std::unique_ptr<LineMatcher>> compile_search_query(const SearchQuery& query);

}  // namespace velora
