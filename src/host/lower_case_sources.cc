#include "host/lower_case_sources.h"

#include <unicode/locid.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <utility>

namespace velora {
namespace {

struct LowerCaseFacts {
  icu::UnicodeSet changed;   // characters that are not their own lower case
  icu::UnicodeSet produced;  // characters in the lower case of those
  std::vector<std::pair<UChar32, icu::UnicodeString>> ascii_producers;  // non-ASCII -> its lower case
};

void collect(const icu::UnicodeString& lowered, LowerCaseFacts& facts) {
  for (int32_t i = 0; i < lowered.length(); i = lowered.moveIndex32(i, 1)) facts.produced.add(lowered.char32At(i));
}

bool holds_ascii(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i) {
    if (text.charAt(i) < 0x80) return true;
  }
  return false;
}

LowerCaseFacts gather_facts() {
  LowerCaseFacts facts;
  UErrorCode status = U_ZERO_ERROR;
  facts.changed.applyPattern(icu::UnicodeString(u"[:Changes_When_Lowercased:]"), status);
  for (int32_t range = 0; range < facts.changed.getRangeCount(); ++range) {
    for (UChar32 c = facts.changed.getRangeStart(range); c <= facts.changed.getRangeEnd(range); ++c) {
      icu::UnicodeString alone(c);
      alone.toLower(icu::Locale::getRoot());
      collect(alone, facts);
      // After a cased letter a capital sigma lowers to the final form.
      icu::UnicodeString after_letter = icu::UnicodeString(u"a").append(c);
      after_letter.toLower(icu::Locale::getRoot());
      collect(after_letter.tempSubString(1), facts);
      if (c >= 0x80 && holds_ascii(alone)) facts.ascii_producers.emplace_back(c, alone);
    }
  }
  facts.changed.freeze();
  facts.produced.freeze();
  return facts;
}

const LowerCaseFacts& facts() {
  static const LowerCaseFacts gathered = gather_facts();
  return gathered;
}

}  // namespace

bool lowers_only_from_itself(UChar32 c) { return !facts().changed.contains(c) && !facts().produced.contains(c); }

std::vector<std::string> non_ascii_sources_of(std::string_view ascii) {
  std::vector<std::string> sources;
  for (const auto& [c, lowered] : facts().ascii_producers) {
    for (char wanted : ascii) {
      if (lowered.indexOf(static_cast<char16_t>(static_cast<unsigned char>(wanted))) >= 0) {
        std::string utf8;
        icu::UnicodeString(c).toUTF8String(utf8);
        sources.push_back(std::move(utf8));
        break;
      }
    }
  }
  return sources;
}

}  // namespace velora
