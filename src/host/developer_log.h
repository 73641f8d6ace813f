// The developer log: lines on standard error, one message each.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velora {

inline void write_log_line(std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 4);
  line.append("[").append(tag).append("] ").append(text).append("\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace velora
