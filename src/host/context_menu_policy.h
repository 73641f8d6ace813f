// What the web view's context menu may offer: editing only. Nothing in it
// may take the page away (reload, back, forward, stop) or open something
// else (links, pictures, frames in a new window, downloads); the inspector
// only in a debug build. The back end names each item of the engine's menu
// with one of these kinds and keeps the ones marked here.
#pragma once

#include <vector>

namespace velora {

enum class MenuItemKind {
  kEditing,    // cut, copy, paste, delete, select all, spelling, input methods
  kInspect,    // the web inspector
  kSeparator,  // a line between groups
  kOther,      // everything else, the page's own items included
};

// One flag per item: true to keep it. Separators are kept only between two
// kept items, never two in a row.
std::vector<bool> kept_menu_items(const std::vector<MenuItemKind>& items, bool debug_build);

}  // namespace velora
