// Which navigations the web view may perform. The page stays on the app's
// own origin; a web link the user clicked opens in the system browser;
// anything else (a dropped link, a script redirect, another host of the app
// scheme) goes nowhere.
#pragma once

#include <string_view>

namespace velora {

enum class NavigationKind {
  kNavigation,  // the view itself would load the URI
  kNewWindow,   // the page asked for a new window (target=_blank, window.open)
};

struct NavigationRequest {
  std::string_view uri;
  NavigationKind kind = NavigationKind::kNavigation;
  bool link_clicked = false;  // the action was a click on a link
  bool user_gesture = false;  // the action came from user input
};

enum class NavigationVerdict {
  kAllow,           // load it in the view
  kOpenExternally,  // hand it to the system browser
  kIgnore,          // drop it silently
};

NavigationVerdict decide_navigation(const NavigationRequest& request);

// Whether an allowed navigation would unload the page the view shows at
// `current_uri` (and every tab with it): a reload does, and so does any
// address but a jump to a fragment of the same document.
bool navigation_leaves_page(std::string_view current_uri, std::string_view target_uri, bool reload);

}  // namespace velora
