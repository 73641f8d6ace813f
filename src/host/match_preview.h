// The piece of a matched line that the results list shows: the whole line
// when it is short, otherwise a window around the match, cut at character
// boundaries, with the cuts noted so the page can show an ellipsis.
// Positions are UTF-16 code units, as the page's strings count them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velora {

// The longest preview, in UTF-16 units, and how much of it at most lies
// before the match.
inline constexpr std::size_t kPreviewLength = 200;
inline constexpr std::size_t kPreviewLeadIn = 60;

struct LinePreview {
  std::string text;             // UTF-8
  std::size_t match_start = 0;  // the match within `text`, UTF-16 units;
  std::size_t match_end = 0;    // cut at the preview's end when longer
  bool clipped_before = false;  // the line goes on before `text`
  bool clipped_after = false;   // and after it
};

// The number of UTF-16 units of well-formed UTF-8 text.
std::size_t utf16_length(std::string_view utf8);

// The preview of `line` (well-formed UTF-8) for the match line[start, end),
// whose UTF-16 position in the line is `column` (utf16_length of
// line[0, start)).
LinePreview make_line_preview(std::string_view line, std::size_t start, std::size_t end, std::size_t column);

}  // namespace velora
