// What workspace search asks of a compiled query: a quick scan over a
// file's raw bytes that finds the lines which may hold a match, and the exact
// matches inside one such line. Matches never cross a line break.
#pragma once

#include <cstddef>
#include <memory>
#include <stop_token>
#include <string_view>
#include <vector>

namespace velora {

// A match inside a line, in bytes: line[start, end), never empty.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
};

class LineMatcher {
 public:
  virtual ~LineMatcher() = default;

  // A matcher of the same query for another worker thread: a matcher keeps
  // scratch buffers and is used by one thread at a time.
  virtual std::unique_ptr<LineMatcher> clone() const = 0;

  // The first position at or after `from` that may lie in a match, or
  // std::string_view::npos when text[from, end) holds none. Its whole line is
  // then given to find_in_line; a false alarm costs only that.
  virtual std::size_t next_candidate(std::string_view text, std::size_t from) = 0;

  // Appends the matches in `line` (well-formed UTF-8, no line break) to
  // `found`: ascending, not overlapping, none empty.
  virtual void find_in_line(std::string_view line, std::vector<ByteRange>& found) = 0;

  // True when next_candidate only works on decoded text (the query holds
  // U+FFFD, which the decoding puts where a file's bytes are ill-formed).
  virtual bool wants_decoded_text() const { return false; }

  // A matcher whose single line can take long (a regular expression that
  // backtracks) gives up on the line once `stop` is requested.
  virtual void watch(std::stop_token /*stop*/) {}
};

}  // namespace velora
