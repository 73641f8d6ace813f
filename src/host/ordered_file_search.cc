#include "host/ordered_file_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "host/file_searcher.h"

namespace velora {
namespace {

using Clock = std::chrono::steady_clock;

struct FileOutcome {
  bool done = false;
  bool readable = true;
  std::vector<SearchMatch> matches;
};

// Workers take files in list order from a shared counter and park each
// file's matches in its slot; the calling thread collects the slots in
// order, so the results come out as the list runs however the work was
// shared.
class OrderedFileSearch {
 public:
  OrderedFileSearch(const std::vector<std::string>& paths, const SearchLimits& limits, std::stop_token stop,
                    const SearchBatchSink& deliver)
      : paths_(paths), limits_(limits), caller_stop_(std::move(stop)), deliver_(deliver), outcomes_(paths.size()) {}

  SearchSummary run(const LineMatcher& query) {
    std::vector<std::unique_ptr<LineMatcher>> matchers;
    for (unsigned i = 0; i < worker_count(); ++i) matchers.push_back(query.clone());
    const std::stop_callback forward(caller_stop_, [this] { halt(); });
    {
      running_ = matchers.size();
      std::vector<std::jthread> workers;
      for (auto& matcher : matchers) workers.emplace_back([this, &matcher] { work(std::move(matcher)); });
      collect();
      halt();
    }  // the workers are joined here
    summary_.cancelled = caller_stop_.stop_requested();
    deliver_pending();
    return summary_;
  }

 private:
  unsigned worker_count() const {
    unsigned count = limits_.worker_threads != 0 ? limits_.worker_threads : std::thread::hardware_concurrency();
    return static_cast<unsigned>(std::clamp<std::size_t>(count, 1, std::max<std::size_t>(paths_.size(), 1)));
  }

  void halt() {
    halt_.request_stop();
    { const std::lock_guard lock(mutex_); }  // a collector between its test and its wait gets the wake-up
    changed_.notify_all();
  }

  void work(std::unique_ptr<LineMatcher> matcher) {
    FileSearcher searcher(std::move(matcher), limits_.max_matches + 1, halt_.get_token());
    // Once the files handed out hold more matches than the limit, the ones
    // after them can never be delivered.
    while (!halt_.stop_requested() && found_.load() <= limits_.max_matches) {
      const std::size_t index = next_file_++;
      if (index >= paths_.size()) break;
      FileOutcome outcome;
      outcome.readable = searcher.search_file(paths_[index], outcome.matches);
      found_ += outcome.matches.size();
      outcome.done = true;
      {
        const std::lock_guard lock(mutex_);
        outcomes_[index] = std::move(outcome);
      }
      changed_.notify_all();
    }
    {
      const std::lock_guard lock(mutex_);
      --running_;
    }
    changed_.notify_all();
  }

  void collect() {
    last_delivery_ = Clock::now();
    for (std::size_t index = 0; index < paths_.size(); ++index) {
      FileOutcome outcome;
      if (!take(index, outcome)) return;
      ++summary_.files_searched;
      if (!outcome.readable) ++summary_.unreadable_files;
      const std::size_t room = limits_.max_matches - summary_.matches - pending_.size();
      const bool over = outcome.matches.size() > room;
      const auto kept = static_cast<std::ptrdiff_t>(std::min(room, outcome.matches.size()));
      std::move(outcome.matches.begin(), outcome.matches.begin() + kept, std::back_inserter(pending_));
      if (over) {
        summary_.truncated = true;
        return;
      }
      if (pending_.size() >= limits_.batch_matches || Clock::now() - last_delivery_ >= limits_.batch_interval) {
        deliver_pending();
      }
    }
  }

  // Waits for the file at `index`; false when the search ends before it. A
  // slow file does not hold back what was found before it for longer than
  // one batch interval.
  bool take(std::size_t index, FileOutcome& outcome) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (halt_.stop_requested()) return false;
      if (outcomes_[index].done) {
        outcome = std::move(outcomes_[index]);
        return true;
      }
      if (running_ == 0) return false;
      if (pending_.empty()) {
        changed_.wait(lock);
      } else if (changed_.wait_until(lock, last_delivery_ + limits_.batch_interval) == std::cv_status::timeout) {
        lock.unlock();
        deliver_pending();
        lock.lock();
      }
    }
  }

  void deliver_pending() {
    if (pending_.empty() || caller_stop_.stop_requested()) return;
    summary_.matches += pending_.size();
    deliver_(std::move(pending_));
    pending_.clear();
    last_delivery_ = Clock::now();
  }

  const std::vector<std::string>& paths_;
  const SearchLimits limits_;
  const std::stop_token caller_stop_;
  const SearchBatchSink& deliver_;
  std::stop_source halt_;  // the caller's stop, the match limit, or the end
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FileOutcome> outcomes_;  // guarded by mutex_
  std::size_t running_ = 0;            // guarded by mutex_
  std::atomic<std::size_t> next_file_{0};
  std::atomic<std::size_t> found_{0};  // matches in finished files, any order
  // The collector's own state.
  std::vector<SearchMatch> pending_;
  Clock::time_point last_delivery_;
  SearchSummary summary_;
};

}  // namespace

SearchSummary search_files_in_order(const std::vector<std::string>& paths, const LineMatcher& query,
                                    const SearchLimits& limits, std::stop_token stop,
                                    const SearchBatchSink& deliver) {
  OrderedFileSearch search(paths, limits, std::move(stop), deliver);
  return search.run(query);
}

}  // namespace velora
