// How work finished on another thread gets back to the user-interface
// thread: the back end posts a task to its main loop (GLib's on Linux), and
// tests use a queue they drain themselves. Nothing that touches the window or
// the web view may run anywhere else.
#pragma once

#include <functional>

namespace velora {

using MainLoopTask = std::function<void()>;

class MainLoopPoster {
 public:
  virtual ~MainLoopPoster() = default;

  // Safe from any thread. The task runs later on the main loop's thread, in
  // the order tasks were posted, or never once the loop has stopped.
  virtual void post(MainLoopTask task) = 0;
};

}  // namespace velora
