/*
 * Builds the quick raw-byte scan for a case-insensitive search. choose picks the piece and its
 * other sources, and the finders built here serve next_candidate and holds_other_source.
 */
#include "host/raw_piece_scan.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace velora {

RawPieceScan::RawPieceScan(std::string_view piece, std::vector<std::string> other_sources)
    : piece_text_(piece), piece_(piece, LiteralFinder::Case::AsciiFold), other_sources_(std::move(other_sources)) {
  for (const std::string& source : other_sources_) other_finders_.emplace_back(source, LiteralFinder::Case::Exact);
}

std::optional<RawPieceScan> RawPieceScan::choose(std::string_view compared, CaseRule rule) {
  std::string_view best;
  std::size_t run_start = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(compared.data());
  const auto length = static_cast<int32_t>(compared.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    const auto end = static_cast<std::size_t>(i);
    // ASCII always extends the current run. A non-ASCII code point that does not stand for itself
    // ends the run, which restarts after it. E.g. "ab", then such a point, then "cde" gives the
    // piece "cde".
    if (c >= 0x80 && !stands_for_itself(c, rule)) run_start = end;
    if (end - run_start > best.size()) best = compared.substr(run_start, end - run_start);
  }
  if (best.empty()) return std::nullopt;
  return RawPieceScan(best, non_ascii_sources_of(best, rule));
}

std::size_t RawPieceScan::next_candidate(std::string_view text, std::size_t from) const {
  std::size_t first = piece_.find(text, from);
  // Only the stretch before `first` is scanned for the other sources, so
  // successive calls look at each byte once.
  for (const LiteralFinder& other : other_finders_) {
    // A source starting just before `first` may run up to other.size() bytes past it, so the
    // stretch ends there; npos from find loses to any position in min.
    const std::size_t limit = first == std::string_view::npos ? text.size() : std::min(text.size(), first + other.size());
    first = std::min(first, other.find(text.substr(0, limit), from));
  }
  return first;
}

bool RawPieceScan::holds_other_source(std::string_view line) const {
  return std::any_of(other_sources_.begin(), other_sources_.end(),
                     [line](const std::string& source) { return line.find(source) != std::string_view::npos; });
}

}  // namespace velora
