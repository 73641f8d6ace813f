// Start-up timing marks, for finding where a start spends its time. With
// VELORA_START_MARKS set in the environment each mark writes one line,
// "[start] <ms> <step>", the milliseconds since the first mark (taken as
// main begins) on the steady clock; without it a mark costs one look at a
// flag.
#pragma once

#include <string_view>

namespace velora {

void mark_start(std::string_view step);

}  // namespace velora
