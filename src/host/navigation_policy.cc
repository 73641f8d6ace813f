/*
 * Decides what the web view does with each navigation and whether an allowed one unloads the page.
 * App URIs load in the view only as plain navigations. http, https and mailto go to the system
 * browser only with a user gesture that is a clicked link or a new window. Everything else is
 * ignored.
 */
#include "host/navigation_policy.h"

#include <algorithm>
#include <array>
#include <string>

#include "host/app_uri.h"

namespace velora {
namespace {

bool is_external_scheme(std::string_view scheme) {
  constexpr std::array<std::string_view, 3> kExternal = {"http", "https", "mailto"};
  return std::find(kExternal.begin(), kExternal.end(), scheme) != kExternal.end();
}

}  // namespace

NavigationVerdict decide_navigation(const NavigationRequest& request) {
  // A new-window request for an app URI falls through and is ignored, since the app scheme is not
  // external.
  if (request.kind == NavigationKind::kNavigation && is_app_uri(request.uri)) return NavigationVerdict::kAllow;
  if (!is_external_scheme(uri_scheme(request.uri)) || !request.user_gesture) return NavigationVerdict::kIgnore;
  // A dropped link arrives as a plain navigation with no click behind it.
  const bool clicked_link = request.kind == NavigationKind::kNavigation && request.link_clicked;
  const bool new_window = request.kind == NavigationKind::kNewWindow;
  return clicked_link || new_window ? NavigationVerdict::kOpenExternally : NavigationVerdict::kIgnore;
}

bool navigation_leaves_page(std::string_view current_uri, std::string_view target_uri, bool reload) {
  if (reload) return true;
  // With no '#' in the target, even the current address counts as leaving.
  const bool has_fragment = target_uri.find('#') != std::string_view::npos;
  return !has_fragment || without_fragment(current_uri) != without_fragment(target_uri);
}

}  // namespace velora
