// The window's own title (taskbars, window switchers) follows the page's
// title, which the page keeps as "● name" for unsaved work; a page without
// a title leaves the product name.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/gtk/signal_connection.h"

namespace velora {

class NativeTitle {
 public:
  NativeTitle(GtkWindow* window, WebKitWebView* view);

 private:
  static void on_title_changed(WebKitWebView* view, GParamSpec*, gpointer window);

  SignalConnection title_changed_;
};

}  // namespace velora
