// Searches a list of files on a few worker threads and hands the matches
// out in the list's order, in batches, on the calling thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "host/line_matcher.h"
#include "host/search_results.h"

namespace velora {

struct SearchLimits {
  std::size_t max_matches = 10000;  // the search stops after this many
  // A batch goes out when it holds this many matches, or when this long has
  // passed since the last one and it holds any.
  std::size_t batch_matches = 100;
  std::chrono::milliseconds batch_interval{50};
  unsigned worker_threads = 0;  // 0: one per processor
};

// Receives each batch: matches in file order, lines ascending in a file.
using SearchBatchSink = std::function<void(std::vector<SearchMatch> batch)>;

// Searches `paths` with clones of `query`. Returns once every file is
// searched, the match limit is passed, or `stop` is requested; after `stop`
// no batch is delivered any more. Never throws from its threads: a file that
// cannot be read is counted, not reported.
SearchSummary search_files_in_order(const std::vector<std::string>& paths, const LineMatcher& query,
                                    const SearchLimits& limits, std::stop_token stop,
                                    const SearchBatchSink& deliver);

}  // namespace velora
