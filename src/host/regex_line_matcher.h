// Regular-expression search with ICU's engine, one line at a time: "^" and
// "$" are the line's ends and a match never crosses a line break. ICU rather
// than std::regex: it knows Unicode properties and case (\p{Han}, \w on
// kana) and can be stopped in the middle of a long match; std::regex sees
// only bytes and cannot be stopped. The engine runs only on lines that hold
// the pattern's literal pieces (regex_literals.h), which a raw-byte scan
// finds; a pattern without one is run on every line.
#pragma once

#include <memory>
#include <string_view>

#include "host/host_error.h"
#include "host/line_matcher.h"
#include "host/result.h"

namespace velora {

// Compiles `pattern` (ICU syntax). Case-insensitive matching runs ICU's
// case-insensitive mode on the line's full lower case (the one the
// workspace listing sorts by), so "i" finds U+0130 as a literal search does;
// ICU folds case on top of that, so "strasse" also finds "Straße" here,
// which a literal search does not.
// A pattern ICU refuses gives Io "invalid regular expression: <ICU error
// name> at offset <UTF-16 index in the pattern>".
Result<std::unique_ptr<LineMatcher>> make_regex_line_matcher(std::string_view pattern, bool match_case);

}  // namespace velora
