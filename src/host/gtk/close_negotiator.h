// Closing the window asks the page first, so it can hold the close while it
// asks about unsaved work; ClosePolicy decides, this carries its steps out
// with GTK and WebKit: the page question (page_question.h), its time limit,
// the native not-responding question, and the close itself.
//
// window.close() is routed to the host through its own message handler:
// WebKit ignores a script's close once the page has history entries of its
// own (a pushState, an anchor), which would leave the window stuck open.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "host/close_policy.h"
#include "host/gtk/not_responding_dialog.h"
#include "host/gtk/page_question.h"
#include "host/gtk/signal_connection.h"
#include "host/gtk/timeout_source.h"
#include "host/gtk/top_frame_gate.h"

namespace velora {

class CloseNegotiator {
 public:
  CloseNegotiator(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content,
                  const TopFrameGate& gate);
  ~CloseNegotiator();
  CloseNegotiator(const CloseNegotiator&) = delete;
  CloseNegotiator& operator=(const CloseNegotiator&) = delete;
  CloseNegotiator(CloseNegotiator&&) = delete;
  CloseNegotiator& operator=(CloseNegotiator&&) = delete;

  // False before the first load has finished, while a load runs and after
  // the web process has ended.
  bool page_loaded() const { return policy_.page_loaded(); }

 private:
  static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static gboolean on_close_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply*,
                                   gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_answer_overdue(gpointer self);

  // Carries out the policy's steps; true when a close request may go through.
  bool apply(CloseSteps steps);
  void ask_page();
  void ask_user();
  void close_now();

  GtkWindow* window_;
  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  const TopFrameGate& gate_;
  ClosePolicy policy_;
  std::unique_ptr<PageQuestion> question_;
  TimeoutSource overdue_;
  std::unique_ptr<NotRespondingDialog> dialog_;  // made on first use, then reused
  SignalConnection delete_event_;
  SignalConnection view_close_;
  SignalConnection close_message_;
  SignalConnection load_changed_;
  SignalConnection web_process_terminated_;
};

}  // namespace velora
