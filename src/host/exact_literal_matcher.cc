/*
 * Wraps a LiteralFinder in a LineMatcher that finds every byte-exact occurrence of the needle;
 * scanning for candidates and searching within a line both go through the same finder.
 */
#include "host/exact_literal_matcher.h"

#include "host/literal_finder.h"

namespace velora {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

class ExactLiteralMatcher final : public LineMatcher {
 public:
  explicit ExactLiteralMatcher(std::string_view needle)
      : finder_(needle, LiteralFinder::Case::Exact),
        holds_replacement_(needle.find(kReplacementCharacter) != std::string_view::npos) {}

  std::unique_ptr<LineMatcher> clone() const override { return std::make_unique<ExactLiteralMatcher>(*this); }

  std::size_t next_candidate(std::string_view text, std::size_t from) override { return finder_.find(text, from); }

  void find_in_line(std::string_view line, std::vector<ByteRange>& found) override {
    // Each search resumes past the end of the last match, so matches never overlap: "aa" in "aaa"
    // gives only [0, 2).
    for (std::size_t at = finder_.find(line); at != std::string_view::npos; at = finder_.find(line, at + finder_.size())) {
      found.push_back({at, at + finder_.size()});
    }
  }

  // Only a needle holding kReplacementCharacter asks for decoded text; the test runs once, in the
  // constructor.
  bool wants_decoded_text() const override { return holds_replacement_; }

 private:
  LiteralFinder finder_;
  bool holds_replacement_;
};

}  // namespace

std::unique_ptr<LineMatcher> make_exact_literal_matcher(std::string_view needle) {
  return std::make_unique<ExactLiteralMatcher>(needle);
}

}  // namespace velora
