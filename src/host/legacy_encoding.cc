#include "host/legacy_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>

#include "host/utf8_decode.h"

namespace velora {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's names: "windows-31j" is code page 932 (backslash and tilde stay
// ASCII, NEC and IBM extensions included), the form Windows writes.
const char* icu_name(LegacyEncoding encoding) {
  return encoding == LegacyEncoding::kShiftJis ? "windows-31j" : "EUC-JP";
}

// A converter that stops at the first byte sequence or character it cannot
// map, instead of substituting.
Converter strict_converter(LegacyEncoding encoding) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(icu_name(encoding), &status));
  if (U_FAILURE(status)) return nullptr;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

std::optional<std::u16string> utf8_to_utf16(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(text.data(), length, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  return text;
}

std::string utf16_to_utf8(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(utf8.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
  return utf8;
}

// How Japanese a decoded text reads. Kana and ideographs count for it;
// half-width katakana count against it, since they are what bytes of the
// other encoding most often turn into.
struct Plausibility {
  std::size_t japanese = 0;
  std::size_t kana = 0;
  std::size_t half_width_kana = 0;
  long score() const { return static_cast<long>(japanese) - 2 * static_cast<long>(half_width_kana); }
};

Plausibility plausibility(std::string_view utf8) {
  Plausibility result;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(utf8.size());
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data()), i, length, c);
    const bool kana = c >= 0x3040 && c <= 0x30FF;
    const bool ideograph = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
    const bool full_width_punctuation = (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60);
    if (kana || ideograph || full_width_punctuation) ++result.japanese;
    if (kana) ++result.kana;
    if (c >= 0xFF61 && c <= 0xFF9F) ++result.half_width_kana;
  }
  return result;
}

// Counts well-formed multi-byte UTF-8 sequences against ill-formed bytes: a
// UTF-8 note with one stray byte has many of the first and few of the
// second, a Shift_JIS or EUC-JP file almost none of the first.
bool mostly_utf8(std::string_view bytes) {
  std::size_t well_formed = 0;
  std::size_t ill_formed = 0;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(bytes.size());
  while (i < length) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), i, length, c);
    if (c < 0) {
      ++ill_formed;
    } else if (i - start > 1) {
      ++well_formed;
    }
  }
  return well_formed > ill_formed;
}

// Japanese prose has kana in every sentence; a few kanji alone are what
// two stray bytes of anything decode to, and then UTF-8 stays the answer.
bool reads_as_japanese(const Plausibility& reading) { return reading.kana >= 2 && reading.japanese >= 3; }

// A clean decode that also encodes back to the same bytes; some code points
// have two Shift_JIS forms, and only the round trip keeps a file unchanged.
std::optional<std::string> round_trip_decode(std::string_view bytes, LegacyEncoding encoding) {
  auto text = decode_legacy(bytes, encoding);
  if (!text) return std::nullopt;
  const LegacyEncoded back = encode_legacy(*text, encoding);
  if (back.status != LegacyEncoded::Status::kOk || back.bytes != bytes) return std::nullopt;
  return text;
}

}  // namespace

std::string_view legacy_encoding_name(LegacyEncoding encoding) {
  return encoding == LegacyEncoding::kShiftJis ? "shift_jis" : "euc-jp";
}

std::optional<LegacyEncoding> legacy_encoding_from_name(std::string_view name) {
  if (name == "shift_jis") return LegacyEncoding::kShiftJis;
  if (name == "euc-jp") return LegacyEncoding::kEucJp;
  return std::nullopt;
}

std::optional<std::string> decode_legacy(std::string_view bytes, LegacyEncoding encoding) {
  Converter converter = strict_converter(encoding);
  if (!converter) return std::nullopt;
  // Neither encoding yields more UTF-16 units than it has bytes.
  std::u16string text(bytes.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter.get(), text.data(), static_cast<int32_t>(text.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return utf16_to_utf8(text);
}

LegacyEncoded encode_legacy(std::string_view utf8, LegacyEncoding encoding) {
  LegacyEncoded result;
  const auto text = utf8_to_utf16(utf8);
  Converter converter = strict_converter(encoding);
  if (!text || !converter) {
    result.status = LegacyEncoded::Status::kUnmappable;
    return result;
  }
  // At most two bytes per UTF-16 unit in Shift_JIS, three in EUC-JP.
  result.bytes.resize(text->size() * 3);
  char* target = result.bytes.data();
  const UChar* source = reinterpret_cast<const UChar*>(text->data());
  const UChar* source_end = source + text->size();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_fromUnicode(converter.get(), &target, result.bytes.data() + result.bytes.size(), &source, source_end,
                   nullptr, true, &status);
  if (U_FAILURE(status)) {
    // The converter stopped just after the character it could not map.
    UChar invalid[4];
    int8_t invalid_length = sizeof(invalid) / sizeof(invalid[0]);
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidUChars(converter.get(), invalid, &invalid_length, &ignored);
    const auto consumed = static_cast<std::size_t>(source - reinterpret_cast<const UChar*>(text->data()));
    const std::size_t bad_index = consumed - static_cast<std::size_t>(invalid_length);
    result.status = LegacyEncoded::Status::kUnmappable;
    result.unmappable_offset = utf16_to_utf8(std::u16string_view(*text).substr(0, bad_index)).size();
    result.bytes.clear();
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(target - result.bytes.data()));
  return result;
}

std::optional<LegacyEncoding> detect_legacy_encoding(std::string_view bytes) {
  if (is_valid_utf8(bytes) || mostly_utf8(bytes)) return std::nullopt;
  const auto shift_jis = round_trip_decode(bytes, LegacyEncoding::kShiftJis);
  const auto euc_jp = round_trip_decode(bytes, LegacyEncoding::kEucJp);
  const Plausibility sjis_reading = shift_jis ? plausibility(*shift_jis) : Plausibility{};
  const Plausibility euc_reading = euc_jp ? plausibility(*euc_jp) : Plausibility{};
  const bool sjis_fits = shift_jis && reads_as_japanese(sjis_reading);
  const bool euc_fits = euc_jp && reads_as_japanese(euc_reading);
  if (sjis_fits && euc_fits) {
    if (sjis_reading.score() > euc_reading.score()) return LegacyEncoding::kShiftJis;
    if (euc_reading.score() > sjis_reading.score()) return LegacyEncoding::kEucJp;
    return std::nullopt;
  }
  if (sjis_fits) return LegacyEncoding::kShiftJis;
  if (euc_fits) return LegacyEncoding::kEucJp;
  return std::nullopt;
}

}  // namespace velora
