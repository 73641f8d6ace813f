/*
 * Lowers a line and keeps ICU's record of edits, so that a match found in the lowered text can be
 * mapped back to byte offsets in the original. ASCII lines take a byte-for-byte path that records
 * no edits, and source_range then returns its input unchanged; other lines go through ICU's UTF-8
 * lowering, which fills edits_. lower_cased is a one-shot wrapper for callers that need no mapping
 * back.
 */
#include "host/lower_cased_text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

#include <algorithm>

namespace velora {
namespace {

bool is_ascii(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

void LowerCasedText::assign(std::string_view text) {
  lowered_.clear();
  // Reset so that edits from an earlier non-ASCII line never apply to this one.
  edits_.reset();
  changed_ = false;
  if (is_ascii(text)) {  // the full mapping agrees with A-Z -> a-z on ASCII
    lowered_.assign(text);
    std::transform(lowered_.begin(), lowered_.end(), lowered_.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return;  // one byte for one byte: no map needed
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::StringByteSink<std::string> sink(&lowered_, static_cast<int32_t>(text.size()));
  // The empty locale name selects the root locale, so no language-specific rule applies.
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                            &edits_, status);
  if (U_FAILURE(status)) {  // only when memory runs out: search the text as it is
    lowered_.assign(text);
    edits_.reset();
    return;
  }
  changed_ = edits_.hasChanges();
}

std::pair<std::size_t, std::size_t> LowerCasedText::source_range(std::size_t start, std::size_t end) const {
  if (!changed_) return {start, end};
  UErrorCode status = U_ZERO_ERROR;
  icu::Edits::Iterator edit = edits_.getFineIterator();
  std::size_t source_start = start;
  // The fine iterator holds each changed character as its own edit. A start inside an unchanged
  // span keeps its offset within that span; a start inside a change moves to that character's
  // source start, so a match starting at the U+0307 bytes lowered from U+0130 maps back to the
  // start of U+0130.
  if (edit.findDestinationIndex(static_cast<int32_t>(start), status)) {
    source_start = static_cast<std::size_t>(edit.sourceIndex());
    if (!edit.hasChange()) source_start += start - static_cast<std::size_t>(edit.destinationIndex());
  }
  std::size_t source_end = end;
  // end - 1 is the last lowered byte of the range. If it lies inside a change, the whole old
  // length is added, so a match on the "i" alone from U+0130 still ends after both of that
  // character's source bytes.
  if (edit.findDestinationIndex(static_cast<int32_t>(end - 1), status)) {
    source_end = static_cast<std::size_t>(edit.sourceIndex());
    source_end += edit.hasChange() ? static_cast<std::size_t>(edit.oldLength())
                                   : end - static_cast<std::size_t>(edit.destinationIndex());
  }
  return {source_start, source_end};
}

std::string lower_cased(std::string_view text) {
  LowerCasedText lowered;
  lowered.assign(text);
  return lowered.text();
}

}  // namespace velora
