// A line in the Unicode default full lower case (root locale, final sigma by
// its context, one-to-many mappings such as U+0130 -> "i" U+0307), the same
// lower case the workspace listing sorts names by, together with the way
// back from a range of the lowered text to the original characters.
#pragma once

#include <unicode/edits.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace velora {

class LowerCasedText {
 public:
  // Lowers `text` (well-formed UTF-8), replacing what was held before; the
  // buffers are reused from call to call.
  void assign(std::string_view text);

  // The lowered text (UTF-8).
  const std::string& text() const { return lowered_; }

  // The original range that produced lowered[start, end) (start < end): a
  // range that begins or ends inside the lowering of one character (inside
  // "i" U+0307 from U+0130) grows to cover that whole character.
  std::pair<std::size_t, std::size_t> source_range(std::size_t start, std::size_t end) const;

 private:
  std::string lowered_;
  icu::Edits edits_;
  bool changed_ = false;
};

// The lowered form alone.
std::string lower_cased(std::string_view text);

}  // namespace velora
