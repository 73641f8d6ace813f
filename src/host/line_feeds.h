// Counting line feeds quickly: a search that skips to the next possible
// match still has to know the number of the line it lands on.
#pragma once

#include <cstddef>
#include <string_view>

namespace velora {

// The number of LF bytes in `text`.
std::size_t count_line_feeds(std::string_view text);

}  // namespace velora
