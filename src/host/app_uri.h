// Reading the addresses the web view asks for: their scheme, whether they
// belong to the app's own origin (velora://app, the only place the page is
// served from), and whether a navigation stays in the same document.
#pragma once

#include <string>
#include <string_view>

namespace velora {

// The URI's scheme in lower case; empty when the text has none.
std::string uri_scheme(std::string_view uri);

// True when `uri` is on the app's origin: the app scheme (any case) and an
// authority of exactly the app host, with no user and no port.
bool is_app_uri(std::string_view uri);

// `uri` without its "#fragment".
std::string_view without_fragment(std::string_view uri);

}  // namespace velora
