#include "host/navigation_policy.h"

#include <gtest/gtest.h>

namespace velora {
namespace {

constexpr NavigationKind kNavigate = NavigationKind::kNavigation;
constexpr NavigationKind kNewWindow = NavigationKind::kNewWindow;
constexpr NavigationVerdict kAllow = NavigationVerdict::kAllow;
constexpr NavigationVerdict kExternal = NavigationVerdict::kOpenExternally;
constexpr NavigationVerdict kIgnore = NavigationVerdict::kIgnore;

TEST(NavigationPolicyTest, KeepsThePageOnTheAppOriginAndSendsClickedLinksOut) {
  const struct {
    const char* uri;
    NavigationKind kind;
    bool link_clicked;
    bool user_gesture;
    NavigationVerdict verdict;
  } cases[] = {
      // The first load: no click, no gesture.
      {"velora://app/", kNavigate, false, false, kAllow},
      {"VELORA://app/index.html#top", kNavigate, true, true, kAllow},
      // The app never opens a second window of its own.
      {"velora://app/", kNewWindow, false, true, kIgnore},
      // A clicked web link, or a new window the user asked for.
      {"https://example.com/", kNavigate, true, true, kExternal},
      {"http://example.com/", kNavigate, true, true, kExternal},
      {"mailto:someone@example.com", kNavigate, true, true, kExternal},
      {"https://example.com/", kNewWindow, false, true, kExternal},
      {"HTTPS://example.com/", kNewWindow, true, true, kExternal},
      // A dropped link: a plain navigation without a click.
      {"https://example.com/", kNavigate, false, false, kIgnore},
      {"https://example.com/", kNavigate, false, true, kIgnore},
      // Script-driven, without user input.
      {"https://example.com/", kNavigate, true, false, kIgnore},
      {"https://example.com/", kNewWindow, false, false, kIgnore},
      // Anything that is not the app or the web.
      {"file:///etc/passwd", kNavigate, true, true, kIgnore},
      {"file:///home/u/a.md", kNavigate, false, false, kIgnore},
      {"javascript:alert(1)", kNavigate, true, true, kIgnore},
      {"data:text/html,<b>x</b>", kNewWindow, false, true, kIgnore},
      {"about:blank", kNavigate, false, false, kIgnore},
      {"ftp://example.com/", kNavigate, true, true, kIgnore},
      {"velora-evil://app/", kNavigate, false, false, kIgnore},
      // The app scheme serves one host only.
      {"velora://elsewhere.example/index.html", kNavigate, false, false, kIgnore},
      {"velora://app:1/", kNavigate, true, true, kIgnore},
      {"", kNavigate, true, true, kIgnore},
  };
  for (const auto& c : cases) {
    const NavigationRequest request{c.uri, c.kind, c.link_clicked, c.user_gesture};
    EXPECT_EQ(decide_navigation(request), c.verdict)
        << c.uri << " new-window=" << (c.kind == kNewWindow) << " click=" << c.link_clicked
        << " gesture=" << c.user_gesture;
  }
}

TEST(NavigationPolicyTest, OnlyAReloadOrAnotherDocumentLeavesThePage) {
  const struct {
    const char* current;
    const char* target;
    bool reload;
    bool leaves;
  } cases[] = {
      {"velora://app/", "velora://app/", true, true},
      {"velora://app/#moved", "velora://app/#moved", true, true},
      {"velora://app/", "velora://app/", false, true},
      {"velora://app/", "velora://app/index.html", false, true},
      {"velora://app/#a", "velora://app/", false, true},
      // A jump inside the document keeps everything.
      {"velora://app/", "velora://app/#heading", false, false},
      {"velora://app/#a", "velora://app/#b", false, false},
      {"velora://app/", "velora://app/index.html#x", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(navigation_leaves_page(c.current, c.target, c.reload), c.leaves)
        << c.current << " -> " << c.target << " reload=" << c.reload;
  }
}

}  // namespace
}  // namespace velora
