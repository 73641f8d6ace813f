// The window's workspace search: at most one search runs at a time, on a
// thread of its own (a long search must not hold up the other commands).
// Its batches are handed to the page on the main loop, and only while that
// search is still the current one: a batch that was already posted when the
// page cancelled, or started a new search, is dropped there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <vector>

#include "host/file_system.h"
#include "host/main_loop_poster.h"
#include "host/ordered_file_search.h"
#include "host/result.h"
#include "host/search_query.h"

namespace velora {

struct SearchRequest {
  std::uint64_t search_id = 0;
  std::string root_path;
  SearchQuery query;
};

// The "search_workspace" argument record {rootPath, query, regex, matchCase,
// searchId}, or the refusal text the page receives.
Result<SearchRequest, std::string> parse_search_request(const nlohmann::json& args);

// The "cancel_search" argument record {searchId}.
Result<std::uint64_t, std::string> parse_cancel_request(const nlohmann::json& args);

class WorkspaceSearchSession {
 public:
  // Receives, on the main loop, the JSON text of each batch and of the final
  // record (search_result_json.h), or {"searchId","done":true,"error"} when
  // the folder cannot be listed (or the search failed otherwise).
  using PageMessage = std::function<void(const std::string& json_text)>;

  WorkspaceSearchSession(FileSystem& fs, MainLoopPoster& main_loop, PageMessage to_page,
                         SearchLimits limits = {});
  // Stops the running search and waits for its thread.
  ~WorkspaceSearchSession();
  WorkspaceSearchSession(const WorkspaceSearchSession&) = delete;
  WorkspaceSearchSession& operator=(const WorkspaceSearchSession&) = delete;
  WorkspaceSearchSession(WorkspaceSearchSession&&) = delete;
  WorkspaceSearchSession& operator=(WorkspaceSearchSession&&) = delete;

  // Main thread. Cancels the current search and starts this one; a query
  // that cannot be compiled is refused with the engine's error text and
  // starts nothing.
  Result<std::uint64_t, std::string> start(SearchRequest request);
  // Main thread. Stops the search `search_id` if it is the current one;
  // nothing it found reaches the page after this returns.
  void cancel(std::uint64_t search_id);
  // Main thread, when the window closes: stops every search, waits for
  // their threads, and delivers nothing to the page any more.
  void stop_all();

 private:
  struct Delivery;
  struct Running {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void reap_finished();

  FileSystem& fs_;
  MainLoopPoster& main_loop_;
  SearchLimits limits_;
  // Shared with the tasks posted to the main loop, which may run after the
  // session has gone: they then find no page to deliver to.
  std::shared_ptr<Delivery> delivery_;
  std::vector<Running> running_;
};

}  // namespace velora
