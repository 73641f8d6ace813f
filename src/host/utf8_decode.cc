#include "host/utf8_decode.h"

#include <cstdint>
#include <cstring>

namespace velora {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The sequence at p (n > 0 bytes available, p[0] >= 0x80): its length when
// well-formed (2 to 4), otherwise minus the length of its maximal ill-formed
// subpart (-1 to -3). The ranges are the Unicode Standard's Table 3-7.
inline int multibyte_sequence(const unsigned char* p, std::size_t n) {
  const unsigned char lead = p[0];
  int length;
  unsigned char second_low = 0x80, second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;        // no overlongs
    else if (lead == 0xED) second_high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;        // no overlongs
    else if (lead == 0xF4) second_high = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;  // 80..C1 or F5..FF: never part of a well-formed sequence
  }
  if (n < 2 || p[1] < second_low || p[1] > second_high) return -1;
  for (int i = 2; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= n || (p[i] & 0xC0) != 0x80) return -i;
  }
  return length;
}

inline std::uint64_t load8(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

// High bit set in every byte of the word that is zero (exact for the lowest
// such byte; enough to say "some byte is zero").
inline std::uint64_t zero_bytes(std::uint64_t word) { return (word - kLowBits) & ~word & kHighBits; }

// One decoder for both entry points; `kLineEnds` adds the CR rule.
template <bool kLineEnds>
bool decode(std::string_view bytes, std::string& out, std::size_t* replacements = nullptr) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n);
  bool saw_crlf = false;
  std::size_t run_start = 0;  // well-formed bytes not yet copied: [run_start, i)
  std::size_t i = 0;
  auto flush = [&](std::size_t end) {
    out.append(bytes.data() + run_start, end - run_start);
  };
  while (i < n) {
    // Skip eight ASCII bytes at a time while none of them is a CR.
    while (i + 8 <= n) {
      const std::uint64_t word = load8(p + i);
      std::uint64_t special = word & kHighBits;
      if constexpr (kLineEnds) special |= zero_bytes(word ^ (0x0D * kLowBits));
      if (special != 0) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char byte = p[i];
    if (byte < 0x80) {
      if (kLineEnds && byte == '\r') {
        flush(i);
        out.push_back('\n');
        if (i + 1 < n && p[i + 1] == '\n') {
          saw_crlf = true;
          ++i;
        }
        run_start = ++i;
      } else {
        ++i;
      }
      continue;
    }
    const int length = multibyte_sequence(p + i, n - i);
    if (length > 0) {
      i += static_cast<std::size_t>(length);
    } else {
      flush(i);
      out.append(kReplacement, 3);
      if (replacements != nullptr) ++*replacements;
      i += static_cast<std::size_t>(-length);
      run_start = i;
    }
  }
  flush(n);
  return saw_crlf;
}

}  // namespace

bool utf8_lossy_with_lf_in_place(std::string& text, std::size_t start, std::size_t* replacements) {
  if (replacements != nullptr) *replacements = 0;
  auto* p = reinterpret_cast<unsigned char*>(text.data());
  const std::size_t n = text.size();
  bool saw_crlf = false;
  std::size_t write = 0;          // decoded text is text[0, write); write <= run_start
  std::size_t run_start = start;  // bytes to keep that are not yet moved: [run_start, i)
  std::size_t i = start;
  auto flush = [&](std::size_t end) {
    if (write != run_start) std::memmove(p + write, p + run_start, end - run_start);
    write += end - run_start;
  };
  while (i < n) {
    while (i + 8 <= n) {
      const std::uint64_t word = load8(p + i);
      if (((word & kHighBits) | zero_bytes(word ^ (0x0D * kLowBits))) != 0) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char byte = p[i];
    if (byte == '\r') {
      flush(i);
      p[write++] = '\n';
      if (i + 1 < n && p[i + 1] == '\n') {
        saw_crlf = true;
        ++i;
      }
      run_start = ++i;
    } else if (byte < 0x80) {
      ++i;
    } else if (const int length = multibyte_sequence(p + i, n - i); length > 0) {
      i += static_cast<std::size_t>(length);
    } else {
      // A replacement can be longer than what it replaces: go on out of place.
      flush(i);
      std::string out;
      out.reserve(write + (n - i) + 16);
      out.append(text.data(), write);
      saw_crlf |= decode<true>(std::string_view(text).substr(i), out, replacements);
      text = std::move(out);
      return saw_crlf;
    }
  }
  flush(n);
  text.resize(write);
  return saw_crlf;
}

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    while (i + 8 <= n && (load8(p + i) & kHighBits) == 0) i += 8;
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const int length = multibyte_sequence(p + i, n - i);
    if (length < 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

void append_utf8_lossy(std::string_view bytes, std::string& out) { decode<false>(bytes, out); }

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  decode<false>(bytes, out);
  return out;
}

bool append_utf8_lossy_with_lf(std::string_view bytes, std::string& out) {
  return decode<true>(bytes, out);
}

}  // namespace velora
