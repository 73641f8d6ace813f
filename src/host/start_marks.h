// Start-up timing marks, for finding where a start spends its time. With
// VELORA_START_MARKS set in the environment each mark writes one line,
// "[start] <ms> <step>", the milliseconds since the first mark (taken as
// main begins) on the steady clock; without it a mark costs one look at a
// flag.
#pragma once

#include <string_view>

namespace velora {

void mark_start(std::string_view step);

// Whether marks are printed: the page is then asked for its own.
bool start_marks_enabled();

// A mark another process took, at `wall_ms` milliseconds since the Unix
// epoch (the page's performance.timeOrigin + performance.now()), printed on
// the same scale as the others.
void mark_start_at_wall_time(std::string_view step, double wall_ms);

}  // namespace velora
