#include "host/gtk/navigation_guard.h"

#include <string>

#include "host/gtk/compat.h"
#include "host/developer_log.h"
#include "host/navigation_policy.h"

namespace velora {

NavigationGuard::NavigationGuard(WebKitWebView* view, GtkWindow* parent, bool automated)
    : parent_(parent), automated_(automated), decide_policy_(view, "decide-policy", G_CALLBACK(on_decide_policy), this) {}

gboolean NavigationGuard::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's own handling
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));

  NavigationRequest request;
  request.uri = uri != nullptr ? uri : "";
  request.kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationKind::kNewWindow
                                                                      : NavigationKind::kNavigation;
  request.link_clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  request.user_gesture = webkit_navigation_action_is_user_gesture(action);

  switch (decide_navigation(request)) {
    case NavigationVerdict::kAllow:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::kOpenExternally:
      webkit_policy_decision_ignore(decision);
      static_cast<NavigationGuard*>(self)->open_externally(uri);
      break;
    case NavigationVerdict::kIgnore:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

void NavigationGuard::open_externally(const char* uri) const {
  if (automated_) {
    // A test run must never start a browser on the machine it runs on.
    write_log_line("host", std::string("external link not opened under automation: ") + uri);
    return;
  }
  // The browser fetches the address itself, so the page sends no referrer.
  GError* error = nullptr;
  if (!gtk_compat::open_uri_externally(parent_, uri, &error)) {
    write_log_line("host", std::string("cannot open ") + uri + ": " + (error != nullptr ? error->message : "unknown error"));
    g_clear_error(&error);
  }
}

}  // namespace velora
