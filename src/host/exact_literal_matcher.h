// Case-sensitive literal search: the text's bytes equal the query's.
#pragma once

#include <memory>
#include <string_view>

#include "host/line_matcher.h"

namespace velora {

// `needle`: well-formed UTF-8, not empty, without line breaks.
std::unique_ptr<LineMatcher> make_exact_literal_matcher(std::string_view needle);

}  // namespace velora
