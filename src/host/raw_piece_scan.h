// The quick scan of a case-insensitive search: the longest piece of the
// query that can be looked for in a file's raw bytes with only ASCII case
// ignored, plus the rare non-ASCII characters that could also stand for the
// piece's ASCII letters (U+0130 for "i", KELVIN SIGN for "k", ...). Every line
// that can match holds the piece, ignoring ASCII case, or one of those.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/literal_finder.h"
#include "host/lower_case_sources.h"

namespace velora {

class RawPieceScan {
 public:
  // The scan for the longest stretch of `compared` (query text in the rule's
  // case-free form, ASCII letters in lower case) made of ASCII characters
  // and characters that stand for themselves under `rule`; none when there
  // is no such stretch.
  static std::optional<RawPieceScan> choose(std::string_view compared, CaseRule rule);

  // The first position at or after `from` where the piece or one of the
  // other sources starts, or npos.
  std::size_t next_candidate(std::string_view text, std::size_t from) const;

  // True when `line` holds one of the other sources: only then can a line
  // match in a way that the piece, ASCII case ignored, does not show.
  bool holds_other_source(std::string_view line) const;

  // The piece, ASCII case ignored.
  const LiteralFinder& piece() const { return piece_; }
  const std::string& piece_text() const { return piece_text_; }

 private:
  RawPieceScan(std::string_view piece, std::vector<std::string> other_sources);

  std::string piece_text_;
  LiteralFinder piece_;
  std::vector<std::string> other_sources_;
  std::vector<LiteralFinder> other_finders_;
};

}  // namespace velora
