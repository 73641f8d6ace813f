#include "host/navigation_policy.h"

#include <algorithm>
#include <array>

namespace velora {
namespace {

bool is_scheme_char(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool is_external_scheme(std::string_view scheme) {
  constexpr std::array<std::string_view, 3> kExternal = {"http", "https", "mailto"};
  return std::find(kExternal.begin(), kExternal.end(), scheme) != kExternal.end();
}

}  // namespace

std::string uri_scheme(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = uri[i];
    if (!is_scheme_char(c, i == 0)) return {};
    scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return scheme;
}

NavigationVerdict decide_navigation(const NavigationRequest& request, std::string_view app_scheme) {
  const std::string scheme = uri_scheme(request.uri);
  if (request.kind == NavigationKind::kNavigation && !scheme.empty() && scheme == app_scheme) {
    return NavigationVerdict::kAllow;
  }
  if (!is_external_scheme(scheme) || !request.user_gesture) return NavigationVerdict::kIgnore;
  // A dropped link arrives as a plain navigation with no click behind it.
  const bool clicked_link = request.kind == NavigationKind::kNavigation && request.link_clicked;
  const bool new_window = request.kind == NavigationKind::kNewWindow;
  return clicked_link || new_window ? NavigationVerdict::kOpenExternally : NavigationVerdict::kIgnore;
}

}  // namespace velora
