// The developer log: lines on standard error, one message each. Every line
// the host writes goes through write_log_line, so each reaches stderr whole
// (one write) and at once (flushed), even while worker threads log too.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velora {

// One line as given, e.g. the program's last word before it exits.
inline void write_log_line(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text).append("\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// "[tag] text": the tag says which part speaks ("host", "page error", …).
inline void write_log_line(std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 3);
  line.append("[").append(tag).append("] ").append(text);
  write_log_line(line);
}

}  // namespace velora
