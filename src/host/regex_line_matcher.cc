#include "host/regex_line_matcher.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <optional>
#include <string>
#include <tuple>

#include "host/literal_finder.h"
#include "host/lower_cased_text.h"
#include "host/raw_piece_scan.h"
#include "host/regex_literals.h"

namespace velora {
namespace {

// Byte offsets in UTF-8 text for UTF-16 offsets given in ascending order.
class Utf16ToUtf8 {
 public:
  explicit Utf16ToUtf8(std::string_view text) : text_(text) {}

  std::size_t byte_at(std::size_t unit) {
    while (unit_ < unit && byte_ < text_.size()) {
      const auto lead = static_cast<unsigned char>(text_[byte_]);
      const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      unit_ += bytes == 4 ? 2 : 1;
      byte_ += bytes;
    }
    return byte_;
  }

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t unit_ = 0;
};

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The raw-byte scan: a piece of literal text every match holds, looked for
// exactly or with case ignored; every line when the pattern offers none.
struct PieceScan {
  std::optional<LiteralFinder> exact;
  std::optional<RawPieceScan> folded;
  bool holds_replacement = false;  // the piece holds U+FFFD

  std::size_t next_candidate(std::string_view text, std::size_t from) const {
    if (exact) return exact->find(text, from);
    if (folded) return folded->next_candidate(text, from);
    return from < text.size() ? from : std::string_view::npos;
  }
};

// The longest piece for the scan: as it stands when case matters, else the
// longest stretch a case-ignoring scan can look for.
std::shared_ptr<const PieceScan> plan_scan(std::string_view pattern, bool match_case) {
  auto scan = std::make_shared<PieceScan>();
  std::string chosen;
  for (const std::string& piece : required_literals(pattern)) {
    if (match_case) {
      if (piece.size() > chosen.size()) chosen = piece;
      continue;
    }
    auto folded = RawPieceScan::choose(lower_cased(piece), CaseRule::FoldedLowerCase);
    if (folded && folded->piece_text().size() > chosen.size()) {
      chosen = folded->piece_text();
      scan->folded = std::move(folded);
    }
  }
  if (match_case && !chosen.empty()) scan->exact.emplace(chosen, LiteralFinder::Case::Exact);
  scan->holds_replacement = chosen.find(kReplacementCharacter) != std::string::npos;
  return scan;
}

class RegexLineMatcher final : public LineMatcher {
 public:
  RegexLineMatcher(std::shared_ptr<const icu::RegexPattern> pattern, std::shared_ptr<const PieceScan> scan, bool fold)
      : pattern_(std::move(pattern)), scan_(std::move(scan)), fold_(fold) {
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(pattern_->matcher(status));
    if (matcher_) matcher_->setMatchCallback(&keep_going, this, status);
  }
  ~RegexLineMatcher() override { utext_close(&line_text_); }
  RegexLineMatcher(const RegexLineMatcher&) = delete;
  RegexLineMatcher& operator=(const RegexLineMatcher&) = delete;

  std::unique_ptr<LineMatcher> clone() const override {
    return std::make_unique<RegexLineMatcher>(pattern_, scan_, fold_);
  }

  std::size_t next_candidate(std::string_view text, std::size_t from) override {
    return scan_->next_candidate(text, from);
  }

  bool wants_decoded_text() const override { return scan_->holds_replacement; }

  void find_in_line(std::string_view line, std::vector<ByteRange>& found) override {
    if (!matcher_) return;
    std::string_view target = line;
    if (fold_) {
      lowered_line_.assign(line);
      target = lowered_line_.text();
    }
    // ICU matches UTF-16 text held in one piece several times faster than
    // UTF-8 read through UText: convert the line, map the matches back.
    UErrorCode status = U_ZERO_ERROR;
    units_.resize(target.size());
    int32_t length = 0;
    u_strFromUTF8(units_.data(), static_cast<int32_t>(units_.size()), &length, target.data(),
                  static_cast<int32_t>(target.size()), &status);
    utext_openUChars(&line_text_, units_.data(), length, &status);
    if (U_FAILURE(status)) return;
    matcher_->reset(&line_text_);
    Utf16ToUtf8 position(target);
    std::size_t covered = 0;
    while (U_SUCCESS(status) && matcher_->find(status)) {
      const auto start16 = static_cast<std::size_t>(matcher_->start64(status));
      const auto end16 = static_cast<std::size_t>(matcher_->end64(status));
      if (start16 == end16) continue;  // an empty match marks nothing
      std::size_t start = position.byte_at(start16);
      std::size_t end = position.byte_at(end16);
      if (fold_) std::tie(start, end) = lowered_line_.source_range(start, end);
      if (start < covered) continue;
      found.push_back({start, end});
      covered = end;
    }
  }

  void watch(std::stop_token stop) override { stop_ = std::move(stop); }

 private:
  // ICU calls this now and then during a long match; false ends the match.
  static UBool keep_going(const void* context, int32_t /*steps*/) {
    return !static_cast<const RegexLineMatcher*>(context)->stop_.stop_requested();
  }

  std::shared_ptr<const icu::RegexPattern> pattern_;
  std::shared_ptr<const PieceScan> scan_;
  bool fold_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  std::u16string units_;  // the line as UTF-16
  UText line_text_ = UTEXT_INITIALIZER;
  LowerCasedText lowered_line_;
  std::stop_token stop_;
};

}  // namespace

Result<std::unique_ptr<LineMatcher>> make_regex_line_matcher(std::string_view pattern, bool match_case) {
  const icu::UnicodeString pattern_text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  uint32_t flags = UREGEX_UNIX_LINES;  // a line break is LF only, as in the editor
  if (!match_case) flags |= UREGEX_CASE_INSENSITIVE;
  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  std::shared_ptr<const icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern_text, flags, where, status));
  if (U_FAILURE(status) || !compiled) {
    return HostError::io("invalid regular expression: " + std::string(u_errorName(status)) + " at offset " +
                         std::to_string(where.offset));
  }
  return std::unique_ptr<LineMatcher>(
      std::make_unique<RegexLineMatcher>(std::move(compiled), plan_scan(pattern, match_case), !match_case));
}

}  // namespace velora
