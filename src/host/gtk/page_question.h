// Asks the page its close question, `window.__veloraCloseRequested()`, and
// awaits the answer (a promise too). The page answers true when nothing would
// be lost; false when it holds unsaved work, and then asks the user itself. A
// page without the function counts as agreeing.
//
// One question per object: the answer arrives through the callback, unless
// the object goes away first, which cancels the call.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "host/close_policy.h"

namespace velora {

class PageQuestion {
 public:
  using OnAnswer = std::function<void(PageAnswer answer)>;

  PageQuestion(WebKitWebView* view, OnAnswer on_answer);
  ~PageQuestion();
  PageQuestion(const PageQuestion&) = delete;
  PageQuestion& operator=(const PageQuestion&) = delete;
  PageQuestion(PageQuestion&&) = delete;
  PageQuestion& operator=(PageQuestion&&) = delete;

 private:
  struct Call;

  static void on_finished(GObject* view, GAsyncResult* result, gpointer call);

  OnAnswer on_answer_;
  Call* call_;  // owned by the running async call
};

}  // namespace velora
