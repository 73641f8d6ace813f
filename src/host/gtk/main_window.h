// The program's one window ("main") and the web view filling it, built from
// the fixed window configuration; the view starts loading the page at once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/gtk/gobject_owner.h"
#include "host/gtk/signal_connection.h"
#include "host/gtk/web_session.h"

namespace velora {

class MainWindow {
 public:
  // `automated`: the view is created for a WebDriver session to drive.
  MainWindow(const WebSession& session, bool automated);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  MainWindow(MainWindow&&) = delete;
  MainWindow& operator=(MainWindow&&) = delete;

  GtkWindow* window() const { return window_.get(); }
  WebKitWebView* view() const { return view_.get(); }

  // The view has been loading the page since it was built.
  void show();

 private:
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer);

  GObjectOwner<GtkWindow> window_;
  GObjectOwner<WebKitWebView> view_;
  bool destroyed_ = false;
  SignalConnection destroy_;
  SignalConnection load_changed_;  // start-up timing marks only
};

}  // namespace velora
