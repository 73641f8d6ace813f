// Searches one file with a compiled query: the matcher's quick scan skips
// to the lines that may match, and only those are decoded and matched. Line
// numbers and columns are those of the text the editor shows for the file:
// ill-formed UTF-8 decoded to U+FFFD, CR LF and lone CR as line breaks (a CR
// never belongs to a line's text and never counts in a column).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "host/line_block_reader.h"
#include "host/line_matcher.h"
#include "host/search_results.h"

namespace velora {

class FileSearcher {
 public:
  // Stops a file after `match_limit` matches; gives up a file once `stop`
  // is requested. Reads files in blocks of `block_size` bytes at most.
  FileSearcher(std::unique_ptr<LineMatcher> matcher, std::size_t match_limit, std::stop_token stop,
               std::size_t block_size = kWholeFileBlock);

  // Appends the matches in the file at `path` to `found` (SearchMatch::path
  // is `path`). False when the file could not be opened or read; the matches
  // found before a read error stay.
  bool search_file(const std::string& path, std::vector<SearchMatch>& found);

  // The same for a file's bytes already in memory.
  void search_bytes(std::string_view bytes, const std::string& path, std::vector<SearchMatch>& found);

 private:
  struct Progress;
  void search_block(std::string_view block, bool last, Progress& progress);
  std::size_t search_lines(std::string_view text, std::size_t candidate, Progress& progress);
  void add_line_matches(std::string_view line, Progress& progress);
  bool should_stop(const Progress& progress) const;

  std::unique_ptr<LineMatcher> matcher_;
  std::size_t match_limit_;
  std::stop_token stop_;
  LineBlockReader reader_;
  std::string normalised_;    // a block with its line breaks made LF
  std::string decoded_line_;  // a line with ill-formed bytes replaced
  std::vector<ByteRange> ranges_;
};

}  // namespace velora
