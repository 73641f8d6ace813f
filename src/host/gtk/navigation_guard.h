// Keeps the web view on the app's own page: every navigation and new-window
// request is decided by decide_navigation; clicked web links go to the
// system browser, except while the program is driven by automation. A
// navigation that would unload the loaded page (a reload, another address)
// first asks the page's close question, and goes ahead only when the page
// agrees: a page holding unsaved work asks the user itself and stays.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "host/close_policy.h"
#include "host/gtk/signal_connection.h"

namespace velora {

class NavigationGuard {
 public:
  // `page_loaded` tells whether the view shows a loaded page that could hold
  // work; a page still loading, crashed or never loaded is not asked.
  NavigationGuard(WebKitWebView* view, GtkWindow* parent, bool automated, std::function<bool()> page_loaded);
  ~NavigationGuard();
  NavigationGuard(const NavigationGuard&) = delete;
  NavigationGuard& operator=(const NavigationGuard&) = delete;
  NavigationGuard(NavigationGuard&&) = delete;
  NavigationGuard& operator=(NavigationGuard&&) = delete;

 private:
  struct Leaving;

  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  void allow(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitNavigationAction* action, const char* uri);
  void ask_before_leaving(WebKitWebView* view, WebKitPolicyDecision* decision, std::string uri);
  void finish_leaving(PageAnswer answer);
  void open_externally(const char* uri) const;

  GtkWindow* parent_;
  bool automated_;
  std::function<bool()> page_loaded_;
  std::unique_ptr<Leaving> leaving_;  // the navigation waiting for the page's answer
  SignalConnection decide_policy_;
};

}  // namespace velora
