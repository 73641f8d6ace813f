// When a close request may close the window. The page is asked first (it
// holds unsaved work); its answer decides. A page that does not answer in
// time is not taken as a yes: the user is asked instead, because closing
// would lose whatever the page holds. A page that crashed or never loaded has
// nothing to lose and is not asked.
//
// The policy only decides; the back end carries out its steps (asks the page,
// shows the question, closes the window) and reports what happens.
#pragma once

#include <chrono>
#include <string_view>

namespace velora {

// How long the page has to answer a close request before the user is asked.
inline constexpr std::chrono::milliseconds kPageAnswerTimeout{2000};

// The native question shown when the page does not answer in time.
inline constexpr std::string_view kNotRespondingTitle = "Velora MD が応答していません";
inline constexpr std::string_view kNotRespondingText = "保存されていない変更が失われる可能性があります。閉じますか？";
inline constexpr std::string_view kNotRespondingClose = "閉じる";
inline constexpr std::string_view kNotRespondingWait = "待つ";

// The page's answer to the close question: true, false, or anything else (an
// error, a value that is not a boolean).
enum class PageAnswer { kAgreed, kRefused, kFailed };

enum class UserChoice { kClose, kWait };

// What the back end does next; several may be set at once.
struct CloseSteps {
  // Close the window now. In answer to a close request: let it through.
  bool close_window = false;
  // Ask the page, and report answer_overdue() after kPageAnswerTimeout.
  bool ask_page = false;
  // Show the not-responding question (or bring it to the front).
  bool ask_user = false;
  // Take the question down: the page answered after all.
  bool dismiss_user = false;

  friend bool operator==(const CloseSteps&, const CloseSteps&) = default;
};

class ClosePolicy {
 public:
  enum class Stage {
    kIdle,        // no close request being decided
    kAskingPage,  // the page was asked; its time is running
    kAskingUser,  // the page is late; the user is being asked
    kWaiting,     // the user chose to wait for the page
    kClosing,     // the window is going away
  };

  void page_load_started() { page_loaded_ = false; }
  void page_load_finished() { page_loaded_ = true; }
  bool page_loaded() const { return page_loaded_; }
  Stage stage() const { return stage_; }

  // The window manager's close request (the close button).
  CloseSteps close_requested();
  CloseSteps page_answered(PageAnswer answer);
  CloseSteps answer_overdue();
  CloseSteps user_chose(UserChoice choice);
  // The web process ended: no question can be answered any more.
  CloseSteps page_crashed();
  // A close nobody needs to be asked about: the page's own window.close()
  // after its question, or a WebDriver closing the window.
  CloseSteps close_confirmed();

 private:
  bool waiting_for_page() const;
  CloseSteps close();

  Stage stage_ = Stage::kIdle;
  bool page_loaded_ = false;
};

}  // namespace velora
