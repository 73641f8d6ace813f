#include "host/gtk/close_negotiator.h"

#include <memory>
#include <string>

#include "host/app_identity.h"
#include "host/gtk/compat.h"
#include "host/developer_log.h"
#include "host/gtk/gobject_owner.h"

namespace velora {
namespace {

constexpr guint kAnswerTimeoutMs = 2000;

constexpr const char* kAskPage =
    "return window.__veloraCloseRequested ? window.__veloraCloseRequested() : true;";

constexpr const char* kRouteWindowClose = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.veloraClose;
  if (handler) window.close = () => { handler.postMessage(null); };
})();)JS";

void route_window_close(WebKitUserContentManager* content) {
  gtk_compat::register_reply_handler(content, std::string(kCloseHandlerName).c_str());
  // A boxed type, not a GObject: the manager takes its own reference.
  WebKitUserScript* script = webkit_user_script_new(kRouteWindowClose, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

std::string close_message_signal() {
  return "script-message-with-reply-received::" + std::string(kCloseHandlerName);
}

}  // namespace

// Lives until its async call completes, even if the negotiator is gone by
// then; `owner` is cleared when nobody waits for the answer any more.
struct CloseNegotiator::PendingQuestion {
  CloseNegotiator* owner = nullptr;
  GObjectOwner<GCancellable> cancellable{g_cancellable_new()};
};

CloseNegotiator::CloseNegotiator(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content)
    : window_(window),
      view_(view),
      content_(content),
      delete_event_(window, "delete-event", G_CALLBACK(on_delete_event), this),
      view_close_(view, "close", G_CALLBACK(on_view_close), this),
      close_message_(content, close_message_signal().c_str(), G_CALLBACK(on_close_message), this),
      load_changed_(view, "load-changed", G_CALLBACK(on_load_changed), this),
      web_process_terminated_(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this) {
  route_window_close(content);
}

CloseNegotiator::~CloseNegotiator() {
  forget_question();
  webkit_user_content_manager_unregister_script_message_handler(content_, std::string(kCloseHandlerName).c_str());
}

gboolean CloseNegotiator::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  if (negotiator->close_allowed_ || !negotiator->page_loaded_) return FALSE;  // let GTK destroy the window
  if (negotiator->question_ == nullptr) negotiator->ask_page();
  return TRUE;
}

void CloseNegotiator::on_view_close(WebKitWebView*, gpointer self) {
  // A script close WebKit allowed by itself, or a WebDriver closing the
  // window.
  static_cast<CloseNegotiator*>(self)->close_now();
}

gboolean CloseNegotiator::on_close_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*,
                                           gpointer self) {
  // The page's window.close(), after its own confirmation.
  static_cast<CloseNegotiator*>(self)->close_now();
  return TRUE;
}

void CloseNegotiator::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  if (event == WEBKIT_LOAD_STARTED) negotiator->page_loaded_ = false;
  if (event == WEBKIT_LOAD_FINISHED) negotiator->page_loaded_ = true;
}

void CloseNegotiator::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                                gpointer self) {
  write_log_line("host", reason == WEBKIT_WEB_PROCESS_CRASHED ? "web process crashed" : "web process terminated");
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  negotiator->page_loaded_ = false;
  // A question the dead page can no longer answer must not hold the close.
  if (negotiator->question_ != nullptr) negotiator->close_now();
}

void CloseNegotiator::ask_page() {
  auto question = std::make_unique<PendingQuestion>();
  question->owner = this;
  question_ = question.get();
  overdue_source_ = g_timeout_add(kAnswerTimeoutMs, on_answer_overdue, this);
  // The async call owns the question from here; on_page_answered frees it.
  gtk_compat::call_async_function(view_, kAskPage, question_->cancellable.get(), on_page_answered, question.release());
}

void CloseNegotiator::on_page_answered(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingQuestion> question(static_cast<PendingQuestion*>(data));
  GError* error = nullptr;
  JSCValue* value = gtk_compat::call_async_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  GObjectOwner<JSCValue> answer(value);
  CloseNegotiator* negotiator = question->owner;
  if (negotiator == nullptr) {
    g_clear_error(&error);
    return;
  }
  negotiator->question_ = nullptr;
  if (negotiator->overdue_source_ != 0) {
    g_source_remove(negotiator->overdue_source_);
    negotiator->overdue_source_ = 0;
  }
  const bool keep_open = error == nullptr && jsc_value_is_boolean(answer.get()) && !jsc_value_to_boolean(answer.get());
  if (error != nullptr) write_log_line("host", std::string("close question failed: ") + error->message);
  g_clear_error(&error);
  if (!keep_open) negotiator->close_now();
}

gboolean CloseNegotiator::on_answer_overdue(gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  negotiator->overdue_source_ = 0;
  write_log_line("host", "the page did not answer the close request in time");
  negotiator->close_now();
  return G_SOURCE_REMOVE;
}

void CloseNegotiator::forget_question() {
  if (overdue_source_ != 0) {
    g_source_remove(overdue_source_);
    overdue_source_ = 0;
  }
  if (question_ != nullptr) {
    question_->owner = nullptr;
    g_cancellable_cancel(question_->cancellable.get());
    question_ = nullptr;
  }
}

void CloseNegotiator::close_now() {
  forget_question();
  close_allowed_ = true;
  // Idle-based: the window goes away after the current signal has returned.
  gtk_window_close(window_);
}

}  // namespace velora
