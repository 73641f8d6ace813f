/*
 * Prints start-up timing marks against one origin, which is captured together with the environment
 * flag on the first call to start_clock. Marks from another process come as wall-clock
 * milliseconds and are shifted by the wall-clock time taken beside the steady origin.
 */
#include "host/start_marks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/developer_log.h"

namespace velora {
namespace {

using Clock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;

struct StartClock {
  bool enabled = std::getenv("VELORA_START_MARKS") != nullptr;
  Clock::time_point origin = Clock::now();
  // The same moment on the wall clock, for marks taken in other processes.
  WallClock::time_point wall_origin = WallClock::now();
};

StartClock& start_clock() {
  // A function-local static: initialised once, even with concurrent first calls, and never reset.
  static StartClock clock;  // the first mark sets the origin
  return clock;
}

void write_mark(double elapsed_ms, std::string_view step) {
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.1f ", elapsed_ms);
  write_log_line("start", std::string(ms).append(step));
}

}  // namespace

void mark_start(std::string_view step) {
  const StartClock& clock = start_clock();
  if (!clock.enabled) return;
  write_mark(std::chrono::duration<double, std::milli>(Clock::now() - clock.origin).count(), step);
}

bool start_marks_enabled() { return start_clock().enabled; }

void mark_start_at_wall_time(std::string_view step, double wall_ms) {
  const StartClock& clock = start_clock();
  if (!clock.enabled) return;
  const double origin_ms =
      std::chrono::duration<double, std::milli>(clock.wall_origin.time_since_epoch()).count();
  // With the origin at 1000.0 wall ms and a page mark at 1250.5, this prints 250.5 before the
  // step.
  write_mark(wall_ms - origin_ms, step);
}

}  // namespace velora
