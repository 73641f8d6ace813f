// "list_installed_fonts": which of the font families the page names are
// installed, asked of fontconfig, the font catalogue every Linux desktop
// shares and the one the web view draws with. The settings dialog offers
// only the font choices whose faces are really there.
#pragma once

#include <string>
#include <vector>

#include "host/result.h"

namespace velora {

// The families of `families` that at least one installed font carries, in
// the order asked and spelled as asked. A family matches the way the web
// view's font lookup matches it: case and spaces ignored, and under any of
// its names (a font lists "BIZ UDGothic" and "BIZ UDゴシック" alike).
// Refused with a text only when fontconfig cannot load its configuration.
Result<std::vector<std::string>, std::string> installed_font_families(const std::vector<std::string>& families);

}  // namespace velora
