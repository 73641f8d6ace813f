#include "host/gtk/page_question.h"

#include <memory>
#include <string>

#include "host/developer_log.h"
#include "host/gtk/compat.h"
#include "host/gtk/gobject_owner.h"

namespace velora {
namespace {

constexpr const char* kAskPage =
    "return window.__veloraCloseRequested ? window.__veloraCloseRequested() : true;";

}  // namespace

// Lives until the async call completes, even if the question is gone by then;
// `owner` is cleared when nobody waits for the answer any more.
struct PageQuestion::Call {
  PageQuestion* owner = nullptr;
  GObjectOwner<GCancellable> cancellable{g_cancellable_new()};
};

PageQuestion::PageQuestion(WebKitWebView* view, OnAnswer on_answer)
    : on_answer_(std::move(on_answer)), call_(new Call{this}) {
  gtk_compat::call_async_function(view, kAskPage, call_->cancellable.get(), on_finished, call_);
}

PageQuestion::~PageQuestion() {
  if (call_ == nullptr) return;  // answered already
  call_->owner = nullptr;
  g_cancellable_cancel(call_->cancellable.get());
}

void PageQuestion::on_finished(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Call> call(static_cast<Call*>(data));
  GError* error = nullptr;
  GObjectOwner<JSCValue> value(gtk_compat::call_async_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  PageQuestion* question = call->owner;
  if (question == nullptr) {
    g_clear_error(&error);
    return;
  }
  question->call_ = nullptr;
  PageAnswer answer = PageAnswer::kFailed;
  if (error != nullptr) {
    write_log_line("host", std::string("close question failed: ") + error->message);
    g_clear_error(&error);
  } else if (jsc_value_is_boolean(value.get())) {
    answer = jsc_value_to_boolean(value.get()) ? PageAnswer::kAgreed : PageAnswer::kRefused;
  }
  // Taken out first: the callback may destroy this question.
  const OnAnswer on_answer = std::move(question->on_answer_);
  on_answer(answer);
}

}  // namespace velora
