#include "host/folded_literal_matcher.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/literal_finder.h"
#include "host/lower_case_sources.h"
#include "host/lower_cased_text.h"

namespace velora {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// What the raw-byte scan looks for: a piece of the lowered needle that the
// lower case cannot have produced from anything but the same bytes (Exact),
// or an ASCII piece, whose originals are the same letters in either case or
// one of `extra_sources`. An empty piece means "any line with a non-ASCII
// byte": the lowered needle then holds only non-ASCII letters with case.
struct RawPiece {
  std::string bytes;
  LiteralFinder::Case mode = LiteralFinder::Case::Exact;
  std::vector<std::string> extra_sources;
};

// The longest piece of either kind; Exact wins a tie (fewer false alarms).
RawPiece choose_raw_piece(std::string_view lowered) {
  std::string_view exact_best, ascii_best;
  std::size_t exact_start = 0, ascii_start = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(lowered.data());
  const auto length = static_cast<int32_t>(lowered.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    const auto end = static_cast<std::size_t>(i);
    if (!lowers_only_from_itself(c)) exact_start = end;
    if (c >= 0x80) ascii_start = end;
    if (end - exact_start > exact_best.size()) exact_best = lowered.substr(exact_start, end - exact_start);
    if (end - ascii_start > ascii_best.size()) ascii_best = lowered.substr(ascii_start, end - ascii_start);
  }
  if (exact_best.size() >= ascii_best.size()) return {std::string(exact_best), LiteralFinder::Case::Exact, {}};
  return {std::string(ascii_best), LiteralFinder::Case::AsciiFold, non_ascii_sources_of(ascii_best)};
}

// The first byte at or after `from` with its high bit set, eight at a time.
std::size_t find_non_ascii(std::string_view text, std::size_t from) {
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return i;
  }
  return kNone;
}

class FoldedLiteralMatcher final : public LineMatcher {
 public:
  explicit FoldedLiteralMatcher(std::string_view needle)
      : lowered_needle_(lower_cased(needle)), in_lowered_(lowered_needle_, LiteralFinder::Case::Exact) {
    RawPiece piece = choose_raw_piece(lowered_needle_);
    if (!piece.bytes.empty()) raw_piece_.emplace(piece.bytes, piece.mode);
    for (const std::string& source : piece.extra_sources) extra_finders_.emplace_back(source, LiteralFinder::Case::Exact);
    extra_sources_ = std::move(piece.extra_sources);
    // A piece that is the whole needle in ASCII finds the matches themselves,
    // on every line where none of the extra sources stands.
    ascii_needle_ = piece.mode == LiteralFinder::Case::AsciiFold && piece.bytes.size() == lowered_needle_.size();
  }

  std::unique_ptr<LineMatcher> clone() const override { return std::make_unique<FoldedLiteralMatcher>(*this); }

  std::size_t next_candidate(std::string_view text, std::size_t from) override {
    std::size_t first = raw_piece_ ? raw_piece_->find(text, from) : find_non_ascii(text, from);
    // Only the stretch before `first` is scanned for the extra sources, so
    // successive calls scan each byte once.
    for (const LiteralFinder& extra : extra_finders_) {
      const std::size_t limit = first == kNone ? text.size() : std::min(text.size(), first + extra.size());
      first = std::min(first, extra.find(text.substr(0, limit), from));
    }
    return first;
  }

  void find_in_line(std::string_view line, std::vector<ByteRange>& found) override {
    if (ascii_needle_ && !holds_extra_source(line)) {
      const std::size_t size = raw_piece_->size();
      for (std::size_t at = raw_piece_->find(line); at != kNone; at = raw_piece_->find(line, at + size)) {
        found.push_back({at, at + size});
      }
      return;
    }
    lowered_line_.assign(line);
    const std::string& lowered = lowered_line_.text();
    std::size_t covered = 0;  // matches may not overlap in the original either
    for (std::size_t at = in_lowered_.find(lowered); at != kNone; at = in_lowered_.find(lowered, at + in_lowered_.size())) {
      const auto [start, end] = lowered_line_.source_range(at, at + in_lowered_.size());
      if (start < covered) continue;
      found.push_back({start, end});
      covered = end;
    }
  }

  bool wants_decoded_text() const override { return lowered_needle_.find(kReplacementCharacter) != kNone; }

 private:
  bool holds_extra_source(std::string_view line) const {
    return std::any_of(extra_sources_.begin(), extra_sources_.end(),
                       [line](const std::string& source) { return line.find(source) != kNone; });
  }

  std::string lowered_needle_;
  LiteralFinder in_lowered_;
  std::optional<LiteralFinder> raw_piece_;
  std::vector<LiteralFinder> extra_finders_;
  std::vector<std::string> extra_sources_;
  bool ascii_needle_ = false;
  LowerCasedText lowered_line_;
};

}  // namespace

std::unique_ptr<LineMatcher> make_folded_literal_matcher(std::string_view needle) {
  return std::make_unique<FoldedLiteralMatcher>(needle);
}

}  // namespace velora
