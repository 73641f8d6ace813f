// Files and folders dragged onto the window from another program (a file
// manager) reach the host, never the page: the web view would otherwise
// take them as a page to load or as text to insert. Drags that start in
// the page itself (text moved inside the editor) and text from other
// programs stay with the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "host/gtk/signal_connection.h"

namespace velora {

class DropReceiver {
 public:
  // `dropped` gets the text/uri-list of each drop taken, on the main thread.
  DropReceiver(WebKitWebView* view, std::function<void(const std::string& uri_list)> dropped);
  DropReceiver(const DropReceiver&) = delete;
  DropReceiver& operator=(const DropReceiver&) = delete;
  DropReceiver(DropReceiver&&) = delete;
  DropReceiver& operator=(DropReceiver&&) = delete;

 private:
  static gboolean on_motion(GtkWidget*, GdkDragContext*, gint, gint, guint time, gpointer self);
  static void on_leave(GtkWidget*, GdkDragContext*, guint, gpointer self);
  static gboolean on_drop(GtkWidget*, GdkDragContext*, gint, gint, guint time, gpointer self);
  static void on_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint time,
                      gpointer self);

  std::function<void(const std::string&)> dropped_;
  // The drop whose list was asked for and has not arrived yet.
  GdkDragContext* awaited_ = nullptr;
  // Connected before the web view's own handlers run, so a taken drag
  // never reaches them.
  SignalConnection motion_;
  SignalConnection leave_;
  SignalConnection drop_;
  SignalConnection data_;
};

}  // namespace velora
