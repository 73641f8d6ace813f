// Decoding the standard base64 alphabet (RFC 4648 section 4), as a page's
// FileReader or btoa writes it: the page sends pictures to the host this way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora {

// The bytes `text` encodes, or nothing when it is not well-formed base64:
// a length that is not a multiple of 4, a character outside the alphabet
// (white space included), "=" anywhere but in the last one or two places,
// or padding bits that are not zero (so every byte string has exactly one
// accepted spelling). The empty text decodes to no bytes.
std::optional<std::string> decode_base64(std::string_view text);

// The most bytes a base64 text of `length` characters can decode to: lets a
// caller refuse an oversized text before decoding it.
constexpr std::size_t base64_decoded_size_limit(std::size_t length) { return length / 4 * 3; }

}  // namespace velora
