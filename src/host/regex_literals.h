// Literal text that every match of an ICU regular expression must contain,
// so a search can scan raw bytes for it and run the engine only on the
// lines that hold it. Found conservatively: only the pattern's top level is
// read (groups, classes and escapes other than escaped punctuation end a
// piece), and a pattern with alternation at the top, inline flags, quoting
// or escapes that take arguments gives nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velora {

// The literal pieces (UTF-8), in pattern order; each appears in every match.
// `pattern` is one that ICU compiled.
std::vector<std::string> required_literals(std::string_view pattern);

}  // namespace velora
