// The two Japanese encodings older notes still come in: Shift_JIS (as
// Windows writes it, code page 932) and EUC-JP. A file that is not UTF-8 is
// read in one of them only when it decodes cleanly and the guess is clear;
// otherwise it stays UTF-8 with replacement characters, and the page warns
// before a save would make the loss final.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velora {

enum class LegacyEncoding { kShiftJis, kEucJp };

// The names the page sees in the `encoding` field: "shift_jis", "euc-jp".
std::string_view legacy_encoding_name(LegacyEncoding encoding);
std::optional<LegacyEncoding> legacy_encoding_from_name(std::string_view name);

// Strict decoding to UTF-8: nothing when any byte sequence is ill-formed or
// has no Unicode mapping in that encoding.
std::optional<std::string> decode_legacy(std::string_view bytes, LegacyEncoding encoding);

struct LegacyEncoded {
  enum class Status { kOk, kUnmappable };
  Status status = Status::kOk;
  std::string bytes;                  // the encoded text, when kOk
  std::size_t unmappable_offset = 0;  // byte offset into the UTF-8 input, when kUnmappable
};

// Strict encoding of UTF-8 text: kUnmappable names the first character the
// encoding cannot represent; nothing is replaced or approximated.
LegacyEncoded encode_legacy(std::string_view utf8, LegacyEncoding encoding);

// Which legacy encoding bytes that are not valid UTF-8 are in. An answer
// needs a strict decode that encodes back to the very same bytes (so an
// unchanged save is byte-identical) and Japanese text that reads more
// plausibly than under the other encoding (with kana in it: a few kanji
// alone are what two stray bytes decode to). Mostly-UTF-8 bytes with a few
// stray ones, short or kana-less readings, and a tie answer nothing.
std::optional<LegacyEncoding> detect_legacy_encoding(std::string_view bytes);

}  // namespace velora
