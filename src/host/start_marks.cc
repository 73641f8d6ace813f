#include "host/start_marks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/developer_log.h"

namespace velora {
namespace {

using Clock = std::chrono::steady_clock;

struct StartClock {
  bool enabled = std::getenv("VELORA_START_MARKS") != nullptr;
  Clock::time_point origin = Clock::now();
};

StartClock& start_clock() {
  static StartClock clock;  // the first mark sets the origin
  return clock;
}

}  // namespace

void mark_start(std::string_view step) {
  const StartClock& clock = start_clock();
  if (!clock.enabled) return;
  const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - clock.origin).count();
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.1f ", elapsed);
  write_log_line("start", std::string(ms).append(step));
}

}  // namespace velora
