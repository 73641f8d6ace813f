// A main loop for tests: posted tasks queue up until the test thread runs
// them, as the real loop would on the user-interface thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "host/main_loop_poster.h"

namespace velora::testing {

class FakeMainLoop final : public MainLoopPoster {
 public:
  void post(MainLoopTask task) override {
    {
      const std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
  }

  // Runs posted tasks on the calling thread until `done()` holds. False if
  // it still does not after a generous while (a hung worker).
  bool run_until(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      MainLoopTask task;
      {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock, give_up, [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }

  // Runs whatever is queued now.
  void run_pending() {
    for (;;) {
      MainLoopTask task;
      {
        const std::lock_guard lock(mutex_);
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  // Waits, without running anything, until `count` tasks are queued.
  bool wait_until_queued(std::size_t count) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, std::chrono::seconds(20), [&] { return tasks_.size() >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<MainLoopTask> tasks_;
};

}  // namespace velora::testing
