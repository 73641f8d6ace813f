#include "host/serial_lanes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velora {
namespace {

// Many tasks under a few keys, queued while earlier ones still run: each
// key's tasks must run one at a time and in the order they were queued.
TEST(SerialLanesTest, RunsEachKeysTasksOneAtATimeInOrder) {
  constexpr int kKeys = 4;
  constexpr int kTasksPerKey = 60;
  SerialLanes lanes;
  std::mutex record_mutex;
  std::map<std::string, std::vector<int>> order;
  std::map<std::string, std::atomic<int>> running;
  std::atomic<bool> overlapped{false};
  for (int key = 0; key < kKeys; ++key) running["/notes/" + std::to_string(key) + ".md"] = 0;

  std::vector<std::thread> workers;
  for (int task = 0; task < kTasksPerKey; ++task) {
    for (int key = 0; key < kKeys; ++key) {
      const std::string name = "/notes/" + std::to_string(key) + ".md";
      const bool idle = lanes.enqueue(name, [&, name, task] {
        if (running.at(name).fetch_add(1) != 0) overlapped = true;
        std::this_thread::yield();
        {
          const std::lock_guard lock(record_mutex);
          order[name].push_back(task);
        }
        running.at(name).fetch_sub(1);
      });
      if (idle) workers.emplace_back([&lanes, name] { lanes.run_lane(name); });
    }
  }
  for (std::thread& worker : workers) worker.join();

  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kKeys));
  for (const auto& [name, tasks] : order) {
    ASSERT_EQ(tasks.size(), static_cast<std::size_t>(kTasksPerKey)) << name;
    for (int task = 0; task < kTasksPerKey; ++task) EXPECT_EQ(tasks[task], task) << name;
  }
}

TEST(SerialLanesTest, AnIdleLaneAsksForANewWorker) {
  SerialLanes lanes;
  int ran = 0;
  EXPECT_TRUE(lanes.enqueue("/a.md", [&] { ++ran; }));
  EXPECT_FALSE(lanes.enqueue("/a.md", [&] { ++ran; }));  // the first one's worker takes it
  EXPECT_TRUE(lanes.enqueue("/b.md", [&] { ++ran; }));
  lanes.run_lane("/a.md");
  lanes.run_lane("/b.md");
  EXPECT_EQ(ran, 3);
  EXPECT_TRUE(lanes.enqueue("/a.md", [&] { ++ran; }));  // idle again once drained
  lanes.run_lane("/a.md");
  EXPECT_EQ(ran, 4);
}

}  // namespace
}  // namespace velora
