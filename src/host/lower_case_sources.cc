/*
 * Works out, once per case rule, which non-ASCII characters the rule changes or produces, and
 * which of them turn into something holding ASCII. gather walks every character the rule changes,
 * adds all of its forms from forms_of to the produced set, and records the characters whose forms
 * hold ASCII. facts keeps both tables in function-local statics, so later queries only test set
 * membership or scan the recorded list.
 */
#include "host/lower_case_sources.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <utility>

namespace velora {
namespace {

struct RuleFacts {
  icu::UnicodeSet changed;   // characters the rule does not leave as they are
  icu::UnicodeSet produced;  // characters in what it makes of the non-ASCII ones
  std::vector<std::pair<UChar32, icu::UnicodeString>> ascii_producers;  // non-ASCII -> what it becomes
};

// What the rule can make of `c`, in every context that matters.
std::vector<icu::UnicodeString> forms_of(UChar32 c, CaseRule rule) {
  std::vector<icu::UnicodeString> forms;
  // Each character is lowered both alone and after the letter "a", because root-locale lowering of
  // capital sigma depends on a preceding letter; the prefix is then removed by its UTF-16 length.
  for (const char16_t* before : {u"", u"a"}) {  // after a letter: the final sigma
    icu::UnicodeString lowered = icu::UnicodeString(before).append(c);
    lowered.toLower(icu::Locale::getRoot());
    lowered.remove(0, icu::UnicodeString(before).length());
    forms.push_back(lowered);
    // LowerCase gives only the two lowered forms; folding adds a full and a simple folding of
    // each, six forms in all.
    if (rule == CaseRule::LowerCase) continue;
    icu::UnicodeString folded = lowered;
    forms.push_back(folded.foldCase(U_FOLD_CASE_DEFAULT));  // full folding, for strings
    icu::UnicodeString one_by_one;
    // moveIndex32 steps one code point at a time, so a supplementary character is folded whole and
    // not as two surrogates.
    for (int32_t i = 0; i < lowered.length(); i = lowered.moveIndex32(i, 1)) {
      one_by_one.append(u_foldCase(lowered.char32At(i), U_FOLD_CASE_DEFAULT));  // simple folding, for sets
    }
    forms.push_back(one_by_one);
  }
  return forms;
}

bool holds_ascii(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i) {
    if (text.charAt(i) < 0x80) return true;
  }
  return false;
}

RuleFacts gather(CaseRule rule) {
  RuleFacts facts;
  UErrorCode status = U_ZERO_ERROR;
  facts.changed.applyPattern(rule == CaseRule::LowerCase
                                 ? icu::UnicodeString(u"[:Changes_When_Lowercased:]")
                                 : icu::UnicodeString(u"[[:Changes_When_Lowercased:][:Changes_When_Casefolded:]]"),
                             status);
  for (int32_t range = 0; range < facts.changed.getRangeCount(); ++range) {
    for (UChar32 c = facts.changed.getRangeStart(range); c <= facts.changed.getRangeEnd(range); ++c) {
      if (c < 0x80) continue;  // ASCII letters are searched in either case
      // The forms are joined into one string so that a single indexOf later finds any ASCII
      // character that any context produces.
      icu::UnicodeString all_forms;
      for (const icu::UnicodeString& form : forms_of(c, rule)) {
        facts.produced.addAll(form);
        all_forms.append(form);
      }
      // For example, KELVIN SIGN lowers to "k" and is recorded here.
      if (holds_ascii(all_forms)) facts.ascii_producers.emplace_back(c, all_forms);
    }
  }
  // Frozen sets are immutable and answer contains faster, which suits tables shared for the life
  // of the program.
  facts.changed.freeze();
  facts.produced.freeze();
  return facts;
}

const RuleFacts& facts(CaseRule rule) {
  // Both tables are built on the first call, whichever rule it asks for, because control passes
  // through both declarations.
  static const RuleFacts lower_case = gather(CaseRule::LowerCase);
  static const RuleFacts folded = gather(CaseRule::FoldedLowerCase);
  return rule == CaseRule::LowerCase ? lower_case : folded;
}

}  // namespace

// A character unchanged by the rule can still be excluded: U+0307 is produced by lowering U+0130.
bool stands_for_itself(UChar32 c, CaseRule rule) {
  return !facts(rule).changed.contains(c) && !facts(rule).produced.contains(c);
}

std::vector<std::string> non_ascii_sources_of(std::string_view ascii, CaseRule rule) {
  std::vector<std::string> sources;
  // Non-ASCII bytes of `ascii` are skipped, and the break adds each source at most once: for "fi"
  // under folding, the ligature U+FB01 appears once although it holds both letters.
  for (const auto& [c, forms] : facts(rule).ascii_producers) {
    for (char wanted : ascii) {
      if (static_cast<unsigned char>(wanted) < 0x80 && forms.indexOf(static_cast<char16_t>(static_cast<unsigned char>(wanted))) >= 0) {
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
