#include "host/line_feeds.h"

#include <cstdint>
#include <cstring>

namespace velora {

std::size_t count_line_feeds(std::string_view text) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AULL;
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t other = word ^ kLineFeeds;  // a zero byte where an LF was
    // The high bit of each byte ends up set exactly when that byte is zero
    // (no borrow crosses bytes, unlike the shorter "has a zero" test).
    const std::uint64_t zero = ~(((other & kLow7) + kLow7) | other | kLow7);
    // One 0/1 per byte, summed into the top byte by the multiplication.
    count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
  }
  for (; i < text.size(); ++i) count += text[i] == '\n';
  return count;
}

}  // namespace velora
