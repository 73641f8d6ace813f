/*
 * Keeps one FIFO queue per key under one mutex: enqueue reports when a worker is needed, and
 * run_lane drains the queue, erasing its key once empty.
 */
#include "host/serial_lanes.h"

#include <utility>

namespace velora {

bool SerialLanes::enqueue(const std::string& key, Task task) {
  const std::lock_guard lock(mutex_);
  auto [lane, idle] = lanes_.try_emplace(key);
  lane->second.push_back(std::move(task));
  return idle;
}

void SerialLanes::run_lane(const std::string& key) {
  for (;;) {
    Task task;
    {
      const std::lock_guard lock(mutex_);
      const auto lane = lanes_.find(key);
      if (lane == lanes_.end()) return;
      if (lane->second.empty()) {
        lanes_.erase(lane);
        return;
      }
      task = std::move(lane->second.front());
      lane->second.pop_front();
    }
    // Called without the lock, so enqueues and other lanes proceed meanwhile.
    task();
  }
}

}  // namespace velora
