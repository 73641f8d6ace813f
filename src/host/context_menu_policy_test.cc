/*
 * Checks kept_menu_items against a table of menus, one row of one-letter kinds each, with the
 * debug flag and the flags expected; a failing row is reported by its name.
 */
#include "host/context_menu_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace velora {
namespace {

// One letter per kind keeps each row short enough to read as the menu itself.
constexpr MenuItemKind E = MenuItemKind::kEditing;
constexpr MenuItemKind I = MenuItemKind::kInspect;
constexpr MenuItemKind S = MenuItemKind::kSeparator;
constexpr MenuItemKind O = MenuItemKind::kOther;

TEST(ContextMenuPolicyTest, KeepsEditingItemsAndTheSeparatorsBetweenThem) {
  const struct {
    const char* name;
    std::vector<MenuItemKind> items;
    bool debug;
    std::vector<bool> kept;
  } cases[] = {
      {"back, forward, stop, reload: nothing left", {O, O, O, O}, false, {false, false, false, false}},
      {"the page menu with the inspector, release", {O, O, O, S, I}, false, {false, false, false, false, false}},
      {"the page menu with the inspector, debug", {O, O, O, S, I}, true, {false, false, false, false, true}},
      {"an editable field", {E, E, E, E, S, E}, false, {true, true, true, true, true, true}},
      {"a link in an editable field", {O, O, S, E, E, S, O}, false, {false, false, false, true, true, false, false}},
      {"separators never twice or at the ends", {S, E, S, O, S, E, S}, false,
       {false, true, false, false, true, true, false}},
      {"an empty menu", {}, true, {}},
  };
  // For {S, E, S, O, S, E, S}: the first S comes before any kept item, the S at index 4 replaces
  // the one at index 2 once O is dropped and is kept for the E after it, and the last S has
  // nothing kept after it.
  for (const auto& c : cases) EXPECT_EQ(kept_menu_items(c.items, c.debug), c.kept) << c.name;
}

}  // namespace
}  // namespace velora
