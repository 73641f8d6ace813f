/*
 * Reads a URI's scheme by the usual rule, a letter followed by letters, digits, "+", "-" or ".",
 * folded to lower case. It checks the app origin by comparing the authority between "//" and the
 * next "/", "?" or "#" exactly against the app host, so a user part or a port makes the authority
 * differ.
 */
#include "host/app_uri.h"

#include "host/app_identity.h"

namespace velora {
namespace {

bool is_scheme_char(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string uri_scheme(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  // No colon, or a colon first as in ":x", means no scheme.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = uri[i];
    if (!is_scheme_char(c, i == 0)) return {};
    scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return scheme;
}

bool is_app_uri(std::string_view uri) {
  if (uri_scheme(uri) != kAppScheme) return false;
  // This is in range because a matching scheme guarantees kAppScheme.size() characters followed by
  // ':'.
  const std::string_view rest = uri.substr(kAppScheme.size() + 1);
  if (!rest.starts_with("//")) return false;
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  return authority == kAppHost;
}

std::string_view without_fragment(std::string_view uri) { return uri.substr(0, uri.find('#')); }

}  // namespace velora
