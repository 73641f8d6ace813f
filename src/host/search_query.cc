/*
 * Refuses empty, multi-line or invalid UTF-8 text, then builds a regex matcher, or a literal
 * matcher chosen by match_case.
 */
#include "host/search_query.h"

#include "host/exact_literal_matcher.h"
#include "host/folded_literal_matcher.h"
#include "host/regex_line_matcher.h"
#include "host/utf8_decode.h"

namespace velora {

Result<std::unique_ptr<LineMatcher>> compile_search_query(const SearchQuery& query) {
  if (query.text.empty()) return HostError::io("search text is empty");
  // Matches are found within a line, so a line break could never match.
  if (query.text.find_first_of("\r\n") != std::string::npos) {
    return HostError::io("search text spans more than one line");
  }
  // Checked after the CR/LF test, so text that is both multi-line and bad UTF-8 reports the line
  // error.
  if (!is_valid_utf8(query.text)) return HostError::io("search text is not valid UTF-8");
  if (query.regex) return make_regex_line_matcher(query.text, query.match_case);
  return query.match_case ? make_exact_literal_matcher(query.text) : make_folded_literal_matcher(query.text);
}

}  // namespace velora
