// Case-insensitive literal search: a line matches where its lower case
// (the Unicode default full lower case the workspace listing sorts by)
// holds the query's lower case. Matches are reported on the original line.
#pragma once

#include <memory>
#include <string_view>

#include "host/line_matcher.h"

namespace velora {

// `needle`: well-formed UTF-8, not empty, without line breaks.
std::unique_ptr<LineMatcher> make_folded_literal_matcher(std::string_view needle);

}  // namespace velora
