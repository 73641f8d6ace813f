// Workspace search: every Markdown file the workspace listing shows (same
// depth limit, hidden names, extensions, links and link-cycle cut, because
// the listing itself names the files), searched for a literal text or an
// ICU regular expression, with or without case. Runs on the caller's thread
// (a worker thread of the host, never the window's) plus a few threads of its
// own; results go to the caller in batches as they are found.
#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "host/host_error.h"
#include "host/ordered_file_search.h"
#include "host/result.h"
#include "host/search_query.h"
#include "host/search_results.h"
#include "host/workspace_listing.h"

namespace velora {

// Compiles `query` (its errors come first, before the folder is read), lists
// `root_path` as "list_workspace" does (its errors too) and searches the
// listed files in listing order. Batches arrive through `deliver` on the
// calling thread; the summary is the answer. After `stop` is requested no
// batch is delivered and the summary says cancelled.
Result<SearchSummary> search_workspace(FileSystem& fs, const std::string& root_path, const SearchQuery& query,
                                       const SearchLimits& limits, std::stop_token stop,
                                       const SearchBatchSink& deliver);

// The paths of the file nodes of a listing, top to bottom as the explorer
// shows them (a folder's sub-folders, each with its content, then its files).
std::vector<std::string> listed_file_paths(const WorkspaceNode& root);

}  // namespace velora
