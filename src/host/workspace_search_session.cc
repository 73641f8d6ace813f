/*
 * Turns the page's JSON arguments into search and cancel requests, and runs each search on its own
 * std::jthread. The session numbers its runs itself. Each thread posts every batch and the final
 * record to the main loop, tagged with its run number. The shared Delivery state passes a record
 * to the page only while that run is still current, so starting, cancelling or stopping takes
 * effect at once, even for records already queued. `start` and `stop_all` take finished or all
 * threads out of `running_`, and the destructor joins whatever is left.
 */
#include "host/workspace_search_session.h"

#include <atomic>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/argument_refusal.h"
#include "host/search_result_json.h"
#include "host/workspace_search.h"

namespace velora {

// Used as the command name in refusal texts, so the page can tell which command's arguments were
// wrong.
constexpr std::string_view kSearchWorkspace = "search_workspace";
constexpr std::string_view kCancelSearch = "cancel_search";

namespace {

std::optional<std::uint64_t> search_id_of(const nlohmann::json& args) {
  const auto found = args.find("searchId");
  // Only a non-negative integer passes: -1, 1.5 and "1" are all refused.
  if (found == args.end() || !found->is_number_unsigned()) return std::nullopt;
  return found->get<std::uint64_t>();
}

// A flag that is absent counts as off, as the page's options start.
bool flag_of(const nlohmann::json& args, const char* key, bool& flag) {
  const auto found = args.find(key);
  // An absent key leaves `flag` at its default and still succeeds. Only a key that is present but
  // not a boolean makes the caller refuse.
  if (found == args.end()) return true;
  if (!found->is_boolean()) return false;
  flag = found->get<bool>();
  return true;
}

std::string error_json(std::uint64_t search_id, const std::string& text) {
  // The replace handler swaps invalid UTF-8 in the error text, such as a path, for U+FFFD instead
  // of throwing while the record is built.
  return nlohmann::json{{"searchId", search_id}, {"done", true}, {"error", text}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Result<SearchRequest, std::string> parse_search_request(const nlohmann::json& args) {
  SearchRequest request;
  const auto id = search_id_of(args);
  if (!id) return failure(argument_refusal(kSearchWorkspace, "searchId", "expected a whole number"));
  request.search_id = *id;
  // The checks run in a fixed order (searchId, rootPath, query, regex, matchCase), and the first
  // failure is the only one reported.
  for (const auto& [key, target] : {std::pair{"rootPath", &request.root_path}, {"query", &request.query.text}}) {
    const auto found = args.find(key);
    if (found == args.end() || !found->is_string()) {
      return failure(argument_refusal(kSearchWorkspace, key, "expected a string"));
    }
    *target = found->get<std::string>();
  }
  if (!flag_of(args, "regex", request.query.regex)) {
    return failure(argument_refusal(kSearchWorkspace, "regex", "expected true or false"));
  }
  if (!flag_of(args, "matchCase", request.query.match_case)) {
    return failure(argument_refusal(kSearchWorkspace, "matchCase", "expected true or false"));
  }
  return request;
}

Result<std::uint64_t, std::string> parse_cancel_request(const nlohmann::json& args) {
  const auto id = search_id_of(args);
  if (!id) return failure(argument_refusal(kCancelSearch, "searchId", "expected a whole number"));
  return *id;
}

// The page side of the session, touched on the main thread only.
struct WorkspaceSearchSession::Delivery {
  // The page callback. `stop_all` sets it to null, after which every posted task drops its record.
  PageMessage to_page;
  // The search whose results the page wants, by a number of the session's
  // own: a page that was reloaded may number its searches from 1 again.
  std::optional<std::uint64_t> current_run;
  std::uint64_t current_search_id = 0;
  std::uint64_t runs_started = 0;

  void deliver(std::uint64_t run, const std::string& text) const {
    if (to_page && current_run == run) to_page(text);
  }
};

WorkspaceSearchSession::WorkspaceSearchSession(FileSystem& fs, MainLoopPoster& main_loop, PageMessage to_page,
                                               SearchLimits limits)
    : fs_(fs), main_loop_(main_loop), limits_(limits), delivery_(std::make_shared<Delivery>()) {
  delivery_->to_page = std::move(to_page);
}

WorkspaceSearchSession::~WorkspaceSearchSession() { stop_all(); }

Result<std::uint64_t, std::string> WorkspaceSearchSession::start(SearchRequest request) {
  // Checked here so the page hears of a bad query in the answer itself.
  auto compiled = compile_search_query(request.query);
  // A query that cannot be compiled returns before anything is stopped, so any search already
  // running stays current and keeps delivering.
  if (!compiled.ok()) return failure(compiled.error().text());

  for (Running& search : running_) search.thread.request_stop();
  // Only threads that have flagged themselves finished are removed and joined here, so a search
  // that was just asked to stop does not hold up the main thread.
  reap_finished();
  const std::uint64_t run = ++delivery_->runs_started;
  // From here on, records of every earlier run fail the `current_run == run` check in `deliver`
  // and are dropped on the main loop.
  delivery_->current_run = run;
  delivery_->current_search_id = request.search_id;

  auto finished = std::make_shared<std::atomic<bool>>(false);
  // The thread captures `this` for `fs_`, `limits_` and `main_loop_`. The destructor's `stop_all`
  // joins the thread before those members go away.
  std::jthread thread([this, run, request = std::move(request), finished, delivery = delivery_](std::stop_token stop) {
    const std::uint64_t id = request.search_id;
    // Each post copies the `delivery` pointer, so a queued task keeps the Delivery alive even
    // after the session is destroyed.
    auto post = [this, run, delivery](std::string text) {
      main_loop_.post([run, delivery, text = std::move(text)] { delivery->deliver(run, text); });
    };
    // Nothing may escape a thread: the page hears of a failure as an error.
    try {
      auto summary = search_workspace(fs_, request.root_path, request.query, limits_, stop,
                                      [&](std::vector<SearchMatch> batch) { post(search_batch_json(id, batch)); });
      // Exactly one closing record follows the batches, either the summary or the error, and both
      // carry "done".
      post(summary.ok() ? search_done_json(id, summary.value()) : error_json(id, summary.error().text()));
    } catch (const std::exception& error) {
      post(error_json(id, std::string("io error: ") + error.what()));
    }
    // Set last, after the final post, so a reaped thread has nothing left to do and joining it
    // returns promptly.
    finished->store(true);
  });
  running_.push_back({std::move(thread), std::move(finished)});
  return delivery_->current_search_id;
}

void WorkspaceSearchSession::cancel(std::uint64_t search_id) {
  // A cancel for an id that is not current, or that arrives when nothing is current, is ignored.
  if (!delivery_->current_run || delivery_->current_search_id != search_id) return;
  delivery_->current_run.reset();
  // Every running thread is asked to stop, not only the current one. Threads are not joined here;
  // the next `start` or `stop_all` takes them out.
  for (Running& search : running_) search.thread.request_stop();
}

void WorkspaceSearchSession::stop_all() {
  delivery_->current_run.reset();
  delivery_->to_page = nullptr;
  running_.clear();  // a jthread asks its search to stop and waits for it
}

void WorkspaceSearchSession::reap_finished() {
  // Erasing destroys the jthread, which joins the thread. Its flag is set as its last step, so the
  // join is short.
  std::erase_if(running_, [](const Running& search) { return search.finished->load(); });
}

}  // namespace velora
