#include "host/context_menu_policy.h"

namespace velora {
namespace {

bool keeps(MenuItemKind kind, bool debug_build) {
  return kind == MenuItemKind::kEditing || (kind == MenuItemKind::kInspect && debug_build);
}

}  // namespace

std::vector<bool> kept_menu_items(const std::vector<MenuItemKind>& items, bool debug_build) {
  std::vector<bool> kept(items.size(), false);
  // The separator seen since the last kept item; it stays only if another
  // kept item follows it.
  std::size_t pending_separator = items.size();
  bool any_kept = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == MenuItemKind::kSeparator) {
      if (any_kept) pending_separator = i;
      continue;
    }
    if (!keeps(items[i], debug_build)) continue;
    if (pending_separator < items.size()) kept[pending_separator] = true;
    pending_separator = items.size();
    kept[i] = true;
    any_kept = true;
  }
  return kept;
}

}  // namespace velora
