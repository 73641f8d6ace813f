// Compact JSON text for the commands' answers, written directly: a 50 MB
// document is escaped in one pass instead of being copied into a JSON tree.
#pragma once

#include <string>
#include <string_view>

namespace velora {

// Appends `text` as a JSON string literal: quote, backslash and the control
// characters below U+0020 escaped (\b \f \n \r \t, others as \u00XX),
// everything else copied as it is. `text` must be well-formed UTF-8; every
// caller passes decoded or validated text.
void append_json_string(std::string& out, std::string_view text);
std::string json_string(std::string_view text);

// The length of the literal append_json_string writes, quotes included.
std::size_t json_string_size(std::string_view text);

// append_json_string without its own reservation, for a caller that has
// already reserved json_string_size(text) and saves the counting pass.
void append_json_string_reserved(std::string& out, std::string_view text);

}  // namespace velora
