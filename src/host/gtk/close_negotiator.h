// Closing the window asks the page first, so it can hold the close while it
// asks about unsaved work. The page answers through
// `window.__veloraCloseRequested()`: true (or no such function, an error,
// or no answer within two seconds) closes the window; false keeps it open,
// and the page closes it later with `window.close()`. A page that crashed or
// never loaded is not asked.
//
// window.close() is routed to the host through its own message handler:
// WebKit ignores a script's close once the page has history entries of its
// own (a pushState, an anchor), which would leave the window stuck open.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/gtk/signal_connection.h"

namespace velora {

class CloseNegotiator {
 public:
  CloseNegotiator(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content);
  ~CloseNegotiator();
  CloseNegotiator(const CloseNegotiator&) = delete;
  CloseNegotiator& operator=(const CloseNegotiator&) = delete;
  CloseNegotiator(CloseNegotiator&&) = delete;
  CloseNegotiator& operator=(CloseNegotiator&&) = delete;

 private:
  struct PendingQuestion;

  static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static gboolean on_close_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_page_answered(GObject* view, GAsyncResult* result, gpointer question);
  static gboolean on_answer_overdue(gpointer self);

  void ask_page();
  void forget_question();
  void close_now();

  GtkWindow* window_;
  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  bool close_allowed_ = false;
  bool page_loaded_ = false;
  PendingQuestion* question_ = nullptr;  // owned by the running async call
  guint overdue_source_ = 0;
  SignalConnection delete_event_;
  SignalConnection view_close_;
  SignalConnection close_message_;
  SignalConnection load_changed_;
  SignalConnection web_process_terminated_;
};

}  // namespace velora
