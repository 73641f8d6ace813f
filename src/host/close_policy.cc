#include "host/close_policy.h"

namespace velora {

CloseSteps ClosePolicy::close_requested() {
  switch (stage_) {
    case Stage::kClosing:
      return {.close_window = true};
    case Stage::kAskingPage:
      return {};  // the page still has time
    case Stage::kAskingUser:
    case Stage::kWaiting:
      // Asked again after choosing to wait: the page is known to be late.
      stage_ = Stage::kAskingUser;
      return {.ask_user = true};
    case Stage::kIdle:
      break;
  }
  if (!page_loaded_) return close();
  stage_ = Stage::kAskingPage;
  return {.ask_page = true};
}

CloseSteps ClosePolicy::page_answered(PageAnswer answer) {
  if (!waiting_for_page()) return {};
  const bool question_shown = stage_ == Stage::kAskingUser;
  if (answer == PageAnswer::kRefused) {
    // The page asks about its unsaved work itself and closes when told to.
    stage_ = Stage::kIdle;
    return {.dismiss_user = question_shown};
  }
  // A page that cannot answer properly cannot keep the window open either.
  return close();
}

CloseSteps ClosePolicy::answer_overdue() {
  if (stage_ != Stage::kAskingPage) return {};
  stage_ = Stage::kAskingUser;
  return {.ask_user = true};
}

CloseSteps ClosePolicy::user_chose(UserChoice choice) {
  if (stage_ != Stage::kAskingUser) return {};
  if (choice == UserChoice::kClose) return close();
  // The page's answer may still come; it decides then.
  stage_ = Stage::kWaiting;
  return {};
}

CloseSteps ClosePolicy::page_crashed() {
  page_loaded_ = false;
  return waiting_for_page() ? close() : CloseSteps{};
}

CloseSteps ClosePolicy::close_confirmed() { return stage_ == Stage::kClosing ? CloseSteps{} : close(); }

bool ClosePolicy::waiting_for_page() const {
  return stage_ == Stage::kAskingPage || stage_ == Stage::kAskingUser || stage_ == Stage::kWaiting;
}

CloseSteps ClosePolicy::close() {
  const bool question_shown = stage_ == Stage::kAskingUser;
  stage_ = Stage::kClosing;
  return {.close_window = true, .dismiss_user = question_shown};
}

}  // namespace velora
