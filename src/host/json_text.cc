#include "host/json_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velora {
namespace {

// For each byte: 0 when copied as it is, otherwise the character after the
// backslash ('u' for the \u00XX form).
constexpr std::array<char, 256> make_escape_table() {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['\b'] = 'b';
  table['\f'] = 'f';
  table['\n'] = 'n';
  table['\r'] = 'r';
  table['\t'] = 't';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}

constexpr std::array<char, 256> kEscape = make_escape_table();

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// True when some byte of the word is below `limit` (limit <= 0x80).
constexpr bool has_byte_below(std::uint64_t word, std::uint64_t limit) {
  return ((word - kOnes * limit) & ~word & kHighBits) != 0;
}

// True when some byte of the eight at `p` needs an escape.
inline bool word_needs_escape(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return has_byte_below(word, 0x20) || has_byte_below(word ^ (kOnes * '"'), 1) ||
         has_byte_below(word ^ (kOnes * '\\'), 1);
}

}  // namespace

std::size_t json_string_size(std::string_view text) {
  std::size_t size = text.size() + 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i + 8 <= text.size() && !word_needs_escape(text.data() + i)) i += 8;
    if (i >= text.size()) break;
    const char escape = kEscape[static_cast<unsigned char>(text[i])];
    if (escape != 0) size += escape == 'u' ? 5 : 1;
  }
  return size;
}

void append_json_string(std::string& out, std::string_view text) {
  // The exact size first: a 50 MB text with a line break every hundred bytes
  // would otherwise outgrow a plain reservation and be copied once more.
  out.reserve(out.size() + json_string_size(text));
  append_json_string_reserved(out, text);
}

void append_json_string_reserved(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i + 8 <= text.size() && !word_needs_escape(text.data() + i)) i += 8;
    if (i >= text.size()) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    const char escape = kEscape[byte];
    if (escape == 0) continue;
    out.append(text.data() + run_start, i - run_start);
    run_start = i + 1;
    out.push_back('\\');
    out.push_back(escape);
    if (escape == 'u') {
      constexpr char kHex[] = "0123456789abcdef";
      out.append("00");
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  out.append(text.data() + run_start, text.size() - run_start);
  out.push_back('"');
}

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

}  // namespace velora
