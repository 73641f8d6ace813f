// Which navigations the web view may perform. The page stays on the app
// scheme; a web link the user clicked opens in the system browser; anything
// else (a dropped link, a script redirect, a frame) goes nowhere.
#pragma once

#include <string>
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

NavigationVerdict decide_navigation(const NavigationRequest& request, std::string_view app_scheme);

// The URI's scheme in lower case; empty when the text has none.
std::string uri_scheme(std::string_view uri);

}  // namespace velora
