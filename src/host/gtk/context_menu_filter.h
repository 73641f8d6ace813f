// Trims the web view's context menu to editing items (host/
// context_menu_policy.h) before it is shown; an empty menu is not shown at
// all. Under automation each menu is written to the developer log, so the
// end-to-end tests can see what the user would have been offered.
#pragma once

#include <webkit2/webkit2.h>

#include "host/gtk/signal_connection.h"

namespace velora {

class ContextMenuFilter {
 public:
  ContextMenuFilter(WebKitWebView* view, bool automated);
  ContextMenuFilter(const ContextMenuFilter&) = delete;
  ContextMenuFilter& operator=(const ContextMenuFilter&) = delete;
  ContextMenuFilter(ContextMenuFilter&&) = delete;
  ContextMenuFilter& operator=(ContextMenuFilter&&) = delete;

 private:
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                  gpointer self);

  bool automated_;
  SignalConnection context_menu_;
};

}  // namespace velora
