/*
 * Sorts each item of WebKit's context menu into separator, editing, inspect or other, asks
 * kept_menu_items which items stay, and removes the rest before the menu is shown. The handler
 * stays connected to the view's "context-menu" signal for the filter's lifetime, so the filter
 * cannot be copied or moved. Under automation the kept and removed action names are logged.
 */
#include "host/gtk/context_menu_filter.h"

#include <string>
#include <vector>

#include "host/context_menu_policy.h"
#include "host/developer_log.h"

namespace velora {
namespace {

#ifdef NDEBUG
// Follows NDEBUG and is handed to kept_menu_items as its second argument.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// Only stock actions are sorted: clipboard, selection, input method and spelling or grammar
// actions count as editing, and any other action falls to kOther.
MenuItemKind kind_of(WebKitContextMenuItem* item) {
  if (webkit_context_menu_item_is_separator(item)) return MenuItemKind::kSeparator;
  switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
      return MenuItemKind::kEditing;
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return MenuItemKind::kInspect;
    default:
      return MenuItemKind::kOther;
  }
}

// The engine's name for an item's action ("reload", "copy", ...).
std::string action_name(WebKitContextMenuItem* item) {
  if (webkit_context_menu_item_is_separator(item)) return "separator";
  // The class reference lets the action's value be looked up, and it is dropped again only after
  // the nick is copied into a std::string.
  GEnumClass* actions = G_ENUM_CLASS(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  const GEnumValue* value = g_enum_get_value(actions, webkit_context_menu_item_get_stock_action(item));
  // An action value with no entry in the enum is named "unknown".
  std::string name = value != nullptr ? value->value_nick : "unknown";
  g_type_class_unref(actions);
  return name;
}

std::string join(const std::vector<std::string>& names) {
  std::string text;
  // For example {"copy", "paste"} gives "copy, paste", and an empty list gives "(none)".
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "(none)" : text;
}

}  // namespace

ContextMenuFilter::ContextMenuFilter(WebKitWebView* view, bool automated)
    : automated_(automated), context_menu_(view, "context-menu", G_CALLBACK(on_context_menu), this) {}

gboolean ContextMenuFilter::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                            gpointer self) {
  std::vector<WebKitContextMenuItem*> items;
  std::vector<MenuItemKind> kinds;
  // Items and kinds are filled in menu order, so index i names the same item in both and in kept.
  for (GList* entry = webkit_context_menu_get_items(menu); entry != nullptr; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    items.push_back(item);
    kinds.push_back(kind_of(item));
  }
  const std::vector<bool> kept = kept_menu_items(kinds, kDebugBuild);
  std::vector<std::string> offered;
  std::vector<std::string> removed;
  // The name is read before the item is removed, while the menu still holds it.
  for (std::size_t i = 0; i < items.size(); ++i) {
    (kept[i] ? offered : removed).push_back(action_name(items[i]));
    // The menu drops its reference; `items` holds pointers only up to here.
    if (!kept[i]) webkit_context_menu_remove(menu, items[i]);
  }
  // `self` is the filter given when the signal was connected.
  if (static_cast<ContextMenuFilter*>(self)->automated_) {
    write_log_line("host", "context menu: " + join(offered) + "; removed: " + join(removed));
  }
  // TRUE: nothing is shown.
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

}  // namespace velora
