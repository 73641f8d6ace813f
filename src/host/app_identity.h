// The program's fixed identity and main-window configuration. Nothing here is
// configurable at run time: a window shell back end reads these values when it
// builds the window and the web view.
#pragma once

#include <string_view>

// kProductVersion and its three numbers, generated from the project version.
#include "host/product_version.h"

namespace velora {

inline constexpr std::string_view kProductName = "Velora MD";

// Reverse-domain identifier; the web view's per-user data and cache folders
// are named after it, so changing it loses the stored settings.
inline constexpr std::string_view kApplicationId = "io.veloramd.VeloraMD";

// The name a WebDriver client asks for as `browserName`.
inline constexpr std::string_view kAutomationBrowserName = "velora-md";

// The page is served from the compiled-in asset table under this scheme and
// host, and nowhere else; the page's origin is "velora://app".
inline constexpr std::string_view kAppScheme = "velora";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppOrigin = "velora://app";
inline constexpr std::string_view kStartUri = "velora://app/";

// Script message handlers registered on the web view: the command bridge the
// page's `invoke` posts to, the console forwarder, and window.close().
inline constexpr std::string_view kBridgeHandlerName = "velora";
inline constexpr std::string_view kConsoleHandlerName = "veloraLog";
inline constexpr std::string_view kCloseHandlerName = "veloraClose";

struct MainWindowConfig {
  std::string_view label = "main";
  std::string_view title = "Velora MD";
  int width = 1100;
  int height = 720;
  int min_width = 720;
  int min_height = 480;
};

inline constexpr MainWindowConfig kMainWindow{};

// What the window shows until the page paints: the page's start frame, its
// bars in their places, drawn by the window itself from its first frame, so a
// start never shows an empty grey or white window while the web process
// starts. The light palette's values from tokens.css (--bg-primary,
// --bg-chrome, --border, --toolbar-h, --statusbar-h): the colour theme is
// not stored, so every start opens light.
struct StartFrame {
  std::string_view background = "#ffffff";
  std::string_view chrome = "#fbfcfd";
  std::string_view border = "#e2e5ea";
  int toolbar_height = 46;    // its 1 px bottom border included
  int statusbar_height = 26;  // its 1 px top border included
};

inline constexpr StartFrame kStartFrame{};

}  // namespace velora
