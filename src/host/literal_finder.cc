#include "host/literal_finder.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VELORA_X86_SIMD 1
#endif

namespace velora {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

constexpr bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
constexpr unsigned char ascii_lower(unsigned char c) { return is_upper(c) ? c + ('a' - 'A') : c; }

// How common a byte is in English and Japanese Markdown written as UTF-8,
// 0 (rare) to 255 (everywhere). Only the order matters: the probes go to the
// rarest bytes of the needle, so a candidate seldom needs the full compare.
constexpr std::array<unsigned char, 256> make_commonness() {
  std::array<unsigned char, 256> table{};
  for (auto& value : table) value = 10;  // control bytes, unused leads
  for (int c = 0x21; c < 0x7F; ++c) table[c] = 60;  // rare punctuation
  for (int c = '0'; c <= '9'; ++c) table[c] = 120;
  for (unsigned char c : std::string_view("#*-`[]().,:/|>_")) table[c] = 150;
  // Lower-case letters by their frequency in English prose.
  constexpr std::string_view kByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
  for (std::size_t i = 0; i < kByFrequency.size(); ++i) {
    const auto lower = static_cast<unsigned char>(kByFrequency[i]);
    table[lower] = static_cast<unsigned char>(250 - i * 7);
    table[lower - ('a' - 'A')] = static_cast<unsigned char>((250 - i * 7) / 3);
  }
  table[' '] = 255;
  table['\n'] = 200;
  for (int c = 0x80; c < 0xC0; ++c) table[c] = 150;  // continuation bytes
  for (int c = 0x80; c <= 0x83; ++c) table[c] = 200;  // kana: E3 81-83 xx
  for (int c = 0xC2; c < 0xF5; ++c) table[c] = 40;    // lead bytes of other scripts
  table[0xE3] = 240;                                    // kana, CJK punctuation
  for (int c = 0xE4; c <= 0xE9; ++c) table[c] = 170;  // most kanji
  table[0xE2] = 100;                                    // general punctuation
  table[0xEF] = 120;                                    // full-width forms
  return table;
}

constexpr std::array<unsigned char, 256> kCommonness = make_commonness();

// A folded letter stands for two bytes in the text: count both.
unsigned probe_cost(unsigned char byte, bool folded) {
  if (folded && is_lower(byte)) return kCommonness[byte] + kCommonness[byte - ('a' - 'A')];
  return kCommonness[byte];
}

// The offset of the needle's rarest byte, skipping `taken` (none when
// `taken` is past the end).
std::size_t rarest_offset(std::string_view needle, bool folded, std::size_t taken) {
  std::size_t best = taken == 0 ? 1 : 0;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (i == taken) continue;
    const auto byte = static_cast<unsigned char>(needle[i]);
    if (probe_cost(byte, folded) < probe_cost(static_cast<unsigned char>(needle[best]), folded)) best = i;
  }
  return best;
}

}  // namespace

LiteralFinder::LiteralFinder(std::string_view needle, Case mode) : needle_(needle), mode_(mode) {
  const bool folded = mode == Case::AsciiFold;
  if (folded) {
    for (char& c : needle_) c = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  }
  offset1_ = rarest_offset(needle_, folded, needle_.size());
  offset2_ = needle_.size() == 1 ? 0 : rarest_offset(needle_, folded, offset1_);
  byte1_ = static_cast<unsigned char>(needle_[offset1_]);
  byte2_ = static_cast<unsigned char>(needle_[offset2_]);
  fold1_ = folded && is_lower(byte1_) ? 0x20 : 0;
  fold2_ = folded && is_lower(byte2_) ? 0x20 : 0;
#ifdef VELORA_X86_SIMD
  use_avx2_ = __builtin_cpu_supports("avx2");
#endif
}

bool LiteralFinder::matches_at(const char* candidate) const {
  if (mode_ == Case::Exact) return std::memcmp(candidate, needle_.data(), needle_.size()) == 0;
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (ascii_lower(static_cast<unsigned char>(candidate[i])) != static_cast<unsigned char>(needle_[i])) {
      return false;
    }
  }
  return true;
}

std::size_t LiteralFinder::find(std::string_view haystack, std::size_t from) const {
  if (haystack.size() < needle_.size() || from > haystack.size() - needle_.size()) return kNotFound;
#ifdef VELORA_X86_SIMD
  return use_avx2_ ? find_avx2(haystack, from) : find_sse2(haystack, from);
#else
  return find_scalar(haystack, from);
#endif
}

// Candidates one by one; for the tail of the text and for machines without
// the vector code. An exact first probe lets memchr do the skipping.
std::size_t LiteralFinder::find_scalar(std::string_view haystack, std::size_t from) const {
  if (haystack.size() < needle_.size()) return kNotFound;
  const char* text = haystack.data();
  const std::size_t last_start = haystack.size() - needle_.size();
  for (std::size_t start = from; start <= last_start; ++start) {
    if (fold1_ == 0) {
      const void* hit = std::memchr(text + start + offset1_, byte1_, last_start - start + 1);
      if (hit == nullptr) return kNotFound;
      start = static_cast<std::size_t>(static_cast<const char*>(hit) - text) - offset1_;
    } else if ((static_cast<unsigned char>(text[start + offset1_]) | fold1_) != byte1_) {
      continue;
    }
    if ((static_cast<unsigned char>(text[start + offset2_]) | fold2_) == byte2_ && matches_at(text + start)) {
      return start;
    }
  }
  return kNotFound;
}

#ifdef VELORA_X86_SIMD

// Each block tests the candidates [start, start + 16): the probe bytes of
// all sixteen are loaded with two unaligned loads. Called with a haystack at
// least as long as the needle and `from` no later than its last start.
std::size_t LiteralFinder::find_sse2(std::string_view haystack, std::size_t from) const {
  const char* text = haystack.data();
  const std::size_t size = haystack.size();
  const std::size_t last_start = size - needle_.size();
  const std::size_t reach = std::max(offset1_, offset2_) + 16;
  const __m128i want1 = _mm_set1_epi8(static_cast<char>(byte1_));
  const __m128i want2 = _mm_set1_epi8(static_cast<char>(byte2_));
  const __m128i fold1 = _mm_set1_epi8(static_cast<char>(fold1_));
  const __m128i fold2 = _mm_set1_epi8(static_cast<char>(fold2_));
  std::size_t start = from;
  for (; start + reach <= size; start += 16) {
    const __m128i probe1 =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start + offset1_)), fold1);
    const __m128i probe2 =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start + offset2_)), fold2);
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(probe1, want1), _mm_cmpeq_epi8(probe2, want2))));
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctz(mask));
      if (candidate > last_start) return kNotFound;
      if (matches_at(text + candidate)) return candidate;
    }
  }
  return find_scalar(haystack, start);
}

// The same with 32 candidates per block, for processors that have AVX2.
__attribute__((target("avx2"))) std::size_t LiteralFinder::find_avx2(std::string_view haystack,
                                                                     std::size_t from) const {
  const char* text = haystack.data();
  const std::size_t size = haystack.size();
  const std::size_t last_start = size - needle_.size();
  const std::size_t reach = std::max(offset1_, offset2_) + 32;
  const __m256i want1 = _mm256_set1_epi8(static_cast<char>(byte1_));
  const __m256i want2 = _mm256_set1_epi8(static_cast<char>(byte2_));
  const __m256i fold1 = _mm256_set1_epi8(static_cast<char>(fold1_));
  const __m256i fold2 = _mm256_set1_epi8(static_cast<char>(fold2_));
  std::size_t start = from;
  for (; start + reach <= size; start += 32) {
    const __m256i probe1 =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + start + offset1_)), fold1);
    const __m256i probe2 =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + start + offset2_)), fold2);
    auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(probe1, want1), _mm256_cmpeq_epi8(probe2, want2))));
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctz(mask));
      if (candidate > last_start) return kNotFound;
      if (matches_at(text + candidate)) return candidate;
    }
  }
  return find_sse2(haystack, start);
}

#else

std::size_t LiteralFinder::find_sse2(std::string_view haystack, std::size_t from) const {
  return find_scalar(haystack, from);
}
std::size_t LiteralFinder::find_avx2(std::string_view haystack, std::size_t from) const {
  return find_scalar(haystack, from);
}

#endif

}  // namespace velora
