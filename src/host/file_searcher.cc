#include "host/file_searcher.h"

#include <cstring>

#include "host/line_feeds.h"
#include "host/utf8_decode.h"

namespace velora {

constexpr std::size_t kNone = std::string_view::npos;

// Where one file's search stands.
struct FileSearcher::Progress {
  const std::string& path;
  std::vector<SearchMatch>& found;
  std::size_t found_before;     // found.size() when the file began
  std::uint64_t line = 1;       // the number of the current block's first line
};

FileSearcher::FileSearcher(std::unique_ptr<LineMatcher> matcher, std::size_t match_limit, std::stop_token stop,
                           std::size_t block_size)
    : matcher_(std::move(matcher)), match_limit_(match_limit), stop_(std::move(stop)), reader_(block_size) {
  matcher_->watch(stop_);
}

bool FileSearcher::search_file(const std::string& path, std::vector<SearchMatch>& found) {
  if (reader_.open(path) != 0) return false;
  Progress progress{path, found, found.size()};
  std::string_view block;
  for (;;) {
    if (reader_.next(&block) != 0) return false;
    if (block.empty() || should_stop(progress)) return true;
    // A block ends with a line feed unless it is the file's last.
    search_block(block, block.back() != '\n', progress);
  }
}

void FileSearcher::search_bytes(std::string_view bytes, const std::string& path, std::vector<SearchMatch>& found) {
  Progress progress{path, found, found.size()};
  search_block(bytes, true, progress);
}

bool FileSearcher::should_stop(const Progress& progress) const {
  return progress.found.size() - progress.found_before >= match_limit_ || stop_.stop_requested();
}

// Most blocks hold no candidate at all and cost one quick scan (plus a line
// count when more blocks follow). A block with a candidate and a CR, or a
// query that must see decoded text, is decoded first, as the editor would.
void FileSearcher::search_block(std::string_view block, bool last, Progress& progress) {
  const bool decode_all = matcher_->wants_decoded_text();
  std::string_view text = block;
  std::size_t candidate = decode_all ? 0 : matcher_->next_candidate(text, 0);
  // Lone CRs also matter to the line count a later block starts from.
  const bool needs_lines = candidate != kNone || !last;
  if (decode_all || (needs_lines && std::memchr(block.data(), '\r', block.size()) != nullptr)) {
    normalised_.clear();
    append_utf8_lossy_with_lf(block, normalised_);
    text = normalised_;
    candidate = matcher_->next_candidate(text, 0);
  }
  std::size_t counted = 0;  // progress.line is the line that starts at text[counted]
  if (candidate != kNone) counted = search_lines(text, candidate, progress);
  if (!last) progress.line += count_line_feeds(text.substr(counted));
}

// Answers how far the line count has got: progress.line is the line that
// starts at the returned offset.
std::size_t FileSearcher::search_lines(std::string_view text, std::size_t candidate, Progress& progress) {
  std::size_t counted = 0;
  while (candidate != kNone && !should_stop(progress)) {
    const void* previous_break = ::memrchr(text.data() + counted, '\n', candidate - counted);
    const std::size_t line_start =
        previous_break == nullptr ? counted : static_cast<std::size_t>(static_cast<const char*>(previous_break) - text.data()) + 1;
    progress.line += count_line_feeds(text.substr(counted, line_start - counted));
    counted = line_start;
    const void* next_break = std::memchr(text.data() + candidate, '\n', text.size() - candidate);
    const std::size_t line_end =
        next_break == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(next_break) - text.data());
    add_line_matches(text.substr(line_start, line_end - line_start), progress);
    if (line_end == text.size()) break;
    candidate = matcher_->next_candidate(text, line_end + 1);
  }
  return counted;
}

void FileSearcher::add_line_matches(std::string_view line, Progress& progress) {
  if (!is_valid_utf8(line)) {
    decoded_line_.clear();
    append_utf8_lossy(line, decoded_line_);
    line = decoded_line_;
  }
  ranges_.clear();
  matcher_->find_in_line(line, ranges_);
  std::size_t measured = 0;  // line[0, measured) is `column` UTF-16 units long
  std::size_t column = 0;
  for (const ByteRange& range : ranges_) {
    if (progress.found.size() - progress.found_before >= match_limit_) return;
    column += utf16_length(line.substr(measured, range.start - measured));
    measured = range.start;
    SearchMatch match{progress.path, progress.line, column, 0, make_line_preview(line, range.start, range.end, column)};
    match.column_end = column + utf16_length(line.substr(range.start, range.end - range.start));
    progress.found.push_back(std::move(match));
  }
}

}  // namespace velora
