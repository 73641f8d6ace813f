// Percent-encoded text ("%20" for a space), as addresses carry file paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora {

// `text` with every "%XY" replaced by its byte; none for a "%" that is not
// followed by two hexadecimal digits.
std::optional<std::string> percent_decoded(std::string_view text);

}  // namespace velora
