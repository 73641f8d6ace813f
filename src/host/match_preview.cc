#include "host/match_preview.h"

#include <algorithm>

namespace velora {
namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// UTF-16 units of the character whose lead byte is `lead`.
std::size_t units_of(char lead) { return static_cast<unsigned char>(lead) >= 0xF0 ? 2 : 1; }

// The start of the character before `at`.
std::size_t previous_character(std::string_view text, std::size_t at) {
  do {
    --at;
  } while (at > 0 && is_continuation(text[at]));
  return at;
}

// The start of the character after the one at `at`.
std::size_t next_character(std::string_view text, std::size_t at) {
  do {
    ++at;
  } while (at < text.size() && is_continuation(text[at]));
  return at;
}

}  // namespace

std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (char byte : utf8) {
    if (!is_continuation(byte)) units += units_of(byte);
  }
  return units;
}

LinePreview make_line_preview(std::string_view line, std::size_t start, std::size_t end, std::size_t column) {
  const std::size_t match_units = utf16_length(line.substr(start, end - start));
  // A character has at most three bytes per UTF-16 unit: only a line
  // longer than that can be too long.
  if (line.size() <= kPreviewLength || (line.size() <= 3 * kPreviewLength && utf16_length(line) <= kPreviewLength)) {
    return {std::string(line), column, column + match_units, false, false};
  }

  std::size_t begin = 0;
  std::size_t lead_in = column;
  if (column > kPreviewLeadIn) {
    begin = start;
    lead_in = 0;
    while (begin > 0) {
      const std::size_t before = previous_character(line, begin);
      if (lead_in + units_of(line[before]) > kPreviewLeadIn) break;
      lead_in += units_of(line[before]);
      begin = before;
    }
  }
  std::size_t finish = begin;
  for (std::size_t units = 0; finish < line.size() && units + units_of(line[finish]) <= kPreviewLength;) {
    units += units_of(line[finish]);
    finish = next_character(line, finish);
  }
  LinePreview preview;
  preview.text.assign(line.substr(begin, finish - begin));
  preview.match_start = lead_in;
  preview.match_end = std::min(lead_in + match_units, utf16_length(preview.text));
  preview.clipped_before = begin > 0;
  preview.clipped_after = finish < line.size();
  return preview;
}

}  // namespace velora
