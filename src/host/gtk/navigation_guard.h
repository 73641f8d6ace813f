// Keeps the web view on the app's own page: every navigation and new-window
// request is decided by decide_navigation; clicked web links go to the
// system browser, except while the program is driven by automation.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/gtk/signal_connection.h"

namespace velora {

class NavigationGuard {
 public:
  NavigationGuard(WebKitWebView* view, GtkWindow* parent, bool automated);
  NavigationGuard(const NavigationGuard&) = delete;
  NavigationGuard& operator=(const NavigationGuard&) = delete;
  NavigationGuard(NavigationGuard&&) = delete;
  NavigationGuard& operator=(NavigationGuard&&) = delete;

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  void open_externally(const char* uri) const;

  GtkWindow* parent_;
  bool automated_;
  SignalConnection decide_policy_;
};

}  // namespace velora
