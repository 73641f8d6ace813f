/*
 * Feeds window, view and content-manager signals into ClosePolicy and carries out the CloseSteps
 * it returns. A delete event, a view close, the routed window.close message, load changes and the
 * end of the web process each become one policy call. apply either lets a close through, dropping
 * any pending page question and timer, or starts the page question with its time limit and the
 * not-responding dialog. A close allowed after the fact goes through close_now, which comes back
 * through on_delete_event, so the policy is asked again.
 */
#include "host/gtk/close_negotiator.h"

#include <string>

#include "host/app_identity.h"
#include "host/developer_log.h"
#include "host/gtk/compat.h"
#include "host/gtk/gobject_owner.h"

namespace velora {
namespace {

constexpr const char* kRouteWindowClose = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.veloraClose;
  if (handler) window.close = () => { handler.postMessage(null); };
})();)JS";

// The handler is registered before the script is added; the script looks it up once, when it runs.
void route_window_close(WebKitUserContentManager* content) {
  gtk_compat::register_reply_handler(content, std::string(kCloseHandlerName).c_str());
  // A boxed type, not a GObject: the manager takes its own reference.
  WebKitUserScript* script = webkit_user_script_new(kRouteWindowClose, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// The detailed signal name limits the connection to messages for this one handler.
std::string close_message_signal() {
  return "script-message-with-reply-received::" + std::string(kCloseHandlerName);
}

}  // namespace

CloseNegotiator::CloseNegotiator(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content,
                                 const TopFrameGate& gate)
    : window_(window),
      view_(view),
      content_(content),
      gate_(gate),
      delete_event_(window, "delete-event", G_CALLBACK(on_delete_event), this),
      view_close_(view, "close", G_CALLBACK(on_view_close), this),
      close_message_(content, close_message_signal().c_str(), G_CALLBACK(on_close_message), this),
      load_changed_(view, "load-changed", G_CALLBACK(on_load_changed), this),
      web_process_terminated_(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this) {
  route_window_close(content);
}

// Undoes the handler registration made in route_window_close.
CloseNegotiator::~CloseNegotiator() {
  webkit_user_content_manager_unregister_script_message_handler(content_, std::string(kCloseHandlerName).c_str());
}

gboolean CloseNegotiator::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  // FALSE lets GTK destroy the window.
  return negotiator->apply(negotiator->policy_.close_requested()) ? FALSE : TRUE;
}

void CloseNegotiator::on_view_close(WebKitWebView*, gpointer self) {
  // A script close WebKit allowed by itself, or a WebDriver closing the
  // window.
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  if (negotiator->apply(negotiator->policy_.close_confirmed())) negotiator->close_now();
}

gboolean CloseNegotiator::on_close_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply*,
                                           gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  // The page's window.close(), after its own confirmation; a subframe has no
  // say in it.
  GObjectOwner<JSCValue> sealed(negotiator->gate_.open(message, kCloseHandlerName));
  // The gate gives null for a message that does not come from the top frame; such a message is
  // dropped.
  if (sealed.get() == nullptr) return TRUE;
  if (negotiator->apply(negotiator->policy_.close_confirmed())) negotiator->close_now();
  return TRUE;
}

void CloseNegotiator::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  // These two events keep the policy's page_loaded state current.
  if (event == WEBKIT_LOAD_STARTED) negotiator->policy_.page_load_started();
  if (event == WEBKIT_LOAD_FINISHED) negotiator->policy_.page_load_finished();
}

void CloseNegotiator::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                                gpointer self) {
  write_log_line("host", reason == WEBKIT_WEB_PROCESS_CRASHED ? "web process crashed" : "web process terminated");
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  // The policy decides whether a crashed page still gets a say before the window closes.
  if (negotiator->apply(negotiator->policy_.page_crashed())) negotiator->close_now();
}

void CloseNegotiator::on_answer_overdue(gpointer self) {
  auto* negotiator = static_cast<CloseNegotiator*>(self);
  write_log_line("host", "the page did not answer the close request in time; asking the user");
  // Fires when the page has not answered within kPageAnswerTimeout; the policy's steps are applied
  // as given.
  negotiator->apply(negotiator->policy_.answer_overdue());
}

// The dialog is dismissed first. On a close, the question and timer are cleared so that a late
// answer or timeout cannot apply steps again. Otherwise the page question starts before the user
// dialog.
bool CloseNegotiator::apply(CloseSteps steps) {
  if (steps.dismiss_user && dialog_ != nullptr) dialog_->hide();
  if (steps.close_window) {
    question_.reset();
    overdue_.stop();
    return true;
  }
  if (steps.ask_page) ask_page();
  if (steps.ask_user) ask_user();
  return false;
}

void CloseNegotiator::ask_page() {
  // The timer is armed together with the question; whichever comes first, answer or timeout,
  // reaches the policy.
  overdue_.start(static_cast<guint>(kPageAnswerTimeout.count()), on_answer_overdue, this);
  question_ = std::make_unique<PageQuestion>(view_, [this](PageAnswer answer) {
    // The answer clears the question and stops the timer before the policy sees it, so no timeout
    // follows an answer.
    question_.reset();
    overdue_.stop();
    if (apply(policy_.page_answered(answer))) close_now();
  });
}

void CloseNegotiator::ask_user() {
  if (dialog_ == nullptr) {
    // Made once; later asks present the same dialog, whose callback passes each choice to the
    // policy.
    dialog_ = std::make_unique<NotRespondingDialog>(window_, [this](UserChoice choice) {
      write_log_line("host", choice == UserChoice::kClose ? "the user chose to close" : "the user chose to wait");
      if (apply(policy_.user_chose(choice))) close_now();
    });
  }
  dialog_->present();
}

void CloseNegotiator::close_now() {
  // Idle-based: the window goes away after the current signal has returned,
  // through on_delete_event, which the policy now lets through.
  gtk_window_close(window_);
}

}  // namespace velora
