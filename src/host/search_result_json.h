// The JSON the page receives while a workspace search runs: one record per
// batch, one at the end. Compact, camelCase, written directly.
//
// Batch: {"searchId":N,"matches":[{"path":"/w/a.md","line":3,"column":4,
//   "columnEnd":9,"preview":"...","previewStart":4,"previewEnd":9,
//   "clippedBefore":false,"clippedAfter":false}, ...]}
// End:   {"searchId":N,"done":true,"filesSearched":120,"unreadableFiles":0,
//   "matchCount":57,"cancelled":false,"truncated":false}
//
// `line` is 1-based; `column`/`columnEnd` are the match in the whole line
// and `previewStart`/`previewEnd` the match in `preview`, all in UTF-16
// units, so the editor selects line `line` from `column` to `columnEnd`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/search_results.h"

namespace velora {

std::string search_batch_json(std::uint64_t search_id, const std::vector<SearchMatch>& matches);

std::string search_done_json(std::uint64_t search_id, const SearchSummary& summary);

}  // namespace velora
