// Tasks that share a key run one after another, in the order they came;
// tasks under different keys run side by side. The host keys every command
// that names a file by that file's path, so two saves of one file never
// overlap and a read queued behind a save sees the saved text.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velora {

class SerialLanes {
 public:
  using Task = std::function<void()>;

  // Queues `task` in the lane of `key`. True when that lane was idle: the
  // caller must then start a worker that calls run_lane(key). Otherwise the
  // lane's running worker picks the task up after the ones before it.
  bool enqueue(const std::string& key, Task task);

  // Runs the lane's tasks, oldest first, until it is empty; the lane is idle
  // again when this returns.
  void run_lane(const std::string& key);

 private:
  std::mutex mutex_;
  // A key is present while its lane has a worker; the queue holds the tasks
  // not yet started.
  std::unordered_map<std::string, std::deque<Task>> lanes_;
};

}  // namespace velora
