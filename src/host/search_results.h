// What a workspace search hands out: matches, delivered in batches while it
// runs, and a summary at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/match_preview.h"

namespace velora {

struct SearchMatch {
  std::string path;          // as the workspace listing gives it
  std::uint64_t line = 0;    // 1-based, counted as the editor counts lines
  std::size_t column = 0;    // the match within the whole line, UTF-16 units
  std::size_t column_end = 0;
  LinePreview preview;
};

struct SearchSummary {
  std::size_t files_searched = 0;    // in listing order, up to where the search ended
  std::size_t unreadable_files = 0;  // of those, files that could not be read
  std::size_t matches = 0;           // delivered in batches
  bool cancelled = false;            // stopped by its caller
  bool truncated = false;            // stopped at the match limit with more to find
};

}  // namespace velora
