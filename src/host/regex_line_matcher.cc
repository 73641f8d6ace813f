#include "host/regex_line_matcher.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <string>

#include "host/lower_cased_text.h"

namespace velora {
namespace {

class RegexLineMatcher final : public LineMatcher {
 public:
  RegexLineMatcher(std::shared_ptr<const icu::RegexPattern> pattern, bool fold) : pattern_(std::move(pattern)), fold_(fold) {
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(pattern_->matcher(status));
    if (matcher_) matcher_->setMatchCallback(&keep_going, this, status);
  }
  ~RegexLineMatcher() override { utext_close(&line_text_); }
  RegexLineMatcher(const RegexLineMatcher&) = delete;
  RegexLineMatcher& operator=(const RegexLineMatcher&) = delete;

  std::unique_ptr<LineMatcher> clone() const override { return std::make_unique<RegexLineMatcher>(pattern_, fold_); }

  // Every line may match: the engine itself is the scan.
  std::size_t next_candidate(std::string_view text, std::size_t from) override {
    return from < text.size() ? from : std::string_view::npos;
  }

  void find_in_line(std::string_view line, std::vector<ByteRange>& found) override {
    if (!matcher_) return;
    std::string_view target = line;
    if (fold_) {
      lowered_line_.assign(line);
      target = lowered_line_.text();
    }
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&line_text_, target.data(), static_cast<int64_t>(target.size()), &status);
    matcher_->reset(&line_text_);
    std::size_t covered = 0;
    while (U_SUCCESS(status) && matcher_->find(status)) {
      // UTF-8 text: ICU's native indexes are byte offsets.
      std::size_t start = static_cast<std::size_t>(matcher_->start64(status));
      std::size_t end = static_cast<std::size_t>(matcher_->end64(status));
      if (start == end) continue;  // an empty match marks nothing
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
  bool fold_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  UText line_text_ = UTEXT_INITIALIZER;
  LowerCasedText lowered_line_;
  std::stop_token stop_;
};

}  // namespace

HostResult<std::unique_ptr<LineMatcher>> make_regex_line_matcher(std::string_view pattern, bool match_case) {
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
  return std::unique_ptr<LineMatcher>(std::make_unique<RegexLineMatcher>(std::move(compiled), !match_case));
}

}  // namespace velora
