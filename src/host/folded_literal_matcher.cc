#include "host/folded_literal_matcher.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "host/literal_finder.h"
#include "host/lower_cased_text.h"
#include "host/raw_piece_scan.h"

namespace velora {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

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
      : lowered_needle_(lower_cased(needle)),
        in_lowered_(lowered_needle_, LiteralFinder::Case::Exact),
        scan_(RawPieceScan::choose(lowered_needle_, CaseRule::LowerCase)),
        piece_is_needle_(scan_ && scan_->piece_text().size() == lowered_needle_.size()) {}

  std::unique_ptr<LineMatcher> clone() const override { return std::make_unique<FoldedLiteralMatcher>(*this); }

  // Without a piece the lowered needle holds only letters with case beyond
  // ASCII, so a matching line holds a non-ASCII byte.
  std::size_t next_candidate(std::string_view text, std::size_t from) override {
    return scan_ ? scan_->next_candidate(text, from) : find_non_ascii(text, from);
  }

  void find_in_line(std::string_view line, std::vector<ByteRange>& found) override {
    // When the piece is the whole needle and no other source stands in the
    // line, the piece's own matches are the matches: no lowering needed.
    if (piece_is_needle_ && !scan_->holds_other_source(line)) {
      const LiteralFinder& piece = scan_->piece();
      for (std::size_t at = piece.find(line); at != kNone; at = piece.find(line, at + piece.size())) {
        found.push_back({at, at + piece.size()});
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
  std::string lowered_needle_;
  LiteralFinder in_lowered_;
  std::optional<RawPieceScan> scan_;
  bool piece_is_needle_;
  LowerCasedText lowered_line_;
};

}  // namespace

std::unique_ptr<LineMatcher> make_folded_literal_matcher(std::string_view needle) {
  return std::make_unique<FoldedLiteralMatcher>(needle);
}

}  // namespace velora
