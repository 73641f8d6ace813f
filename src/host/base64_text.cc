/*
 * Builds a 256-entry table at compile time that maps each alphabet character to its 6-bit value
 * and every other byte to kNotInAlphabet. Decoding takes four characters at a time into a 24-bit
 * group and emits one to three bytes. Padding is honoured only in the last group, and its
 * left-over bits must be zero.
 */
#include "host/base64_text.h"

#include <array>
#include <cstdint>

namespace velora {
namespace {

constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decoding_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}

constexpr auto kDecodingTable = make_decoding_table();

std::uint8_t sextet(char c) { return kDecodingTable[static_cast<unsigned char>(c)]; }

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Padding is counted only from the last two characters; an "=" anywhere else fails the table
  // lookup below.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::string bytes;
  bytes.reserve(base64_decoded_size_limit(text.size()));
  for (std::size_t start = 0; start < text.size(); start += 4) {
    const bool last = start + 4 == text.size();
    // Padded places are fed in as zero so the group still spans 24 bits.
    const std::size_t significant = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      std::uint8_t value = 0;
      if (i < significant) {
        value = sextet(text[start + i]);
        if (value == kNotInAlphabet) return std::nullopt;  // "=" inside the text lands here too
      }
      group = (group << 6) | value;
    }
    // Bits the padding leaves over must be zero.
    if (significant == 2 && (group & 0xFFFF) != 0) return std::nullopt;
    if (significant == 3 && (group & 0xFF) != 0) return std::nullopt;
    // Every group yields at least its top byte; two significant characters carry only that one.
    bytes.push_back(static_cast<char>(group >> 16));
    if (significant >= 3) bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
    if (significant == 4) bytes.push_back(static_cast<char>(group & 0xFF));
  }
  return bytes;
}

}  // namespace velora
