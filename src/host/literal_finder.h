// Finds a byte string inside a larger one, exactly or ignoring ASCII case,
// the way fast grep tools do: two bytes of the needle that are rare in text
// are compared at 16 or 32 positions at once, and the whole needle only where
// both agree. On ordinary prose that keeps the search at memory speed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velora {

class LiteralFinder {
 public:
  enum class Case {
    Exact,      // byte for byte
    AsciiFold,  // A-Z equal a-z; every other byte byte for byte
  };

  // `needle` must not be empty.
  LiteralFinder(std::string_view needle, Case mode);

  // The first position at or after `from` where the needle starts, or
  // std::string_view::npos.
  std::size_t find(std::string_view haystack, std::size_t from = 0) const;

  // The needle's length in bytes.
  std::size_t size() const { return needle_.size(); }

 private:
  bool matches_at(const char* candidate) const;
  std::size_t find_scalar(std::string_view haystack, std::size_t from) const;
  std::size_t find_sse2(std::string_view haystack, std::size_t from) const;
  std::size_t find_avx2(std::string_view haystack, std::size_t from) const;

  std::string needle_;  // ASCII lower case in AsciiFold mode
  Case mode_;
  // The two probe bytes: their offsets in the needle, their values (lower
  // case when folded) and the bit OR-ed into the text byte before comparing
  // (0x20 for a folded letter, else 0).
  std::size_t offset1_ = 0;
  std::size_t offset2_ = 0;
  unsigned char byte1_ = 0;
  unsigned char byte2_ = 0;
  unsigned char fold1_ = 0;
  unsigned char fold2_ = 0;
  bool use_avx2_ = false;
};

}  // namespace velora
