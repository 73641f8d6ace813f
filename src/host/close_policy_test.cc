/*
 * Drives ClosePolicy through scripted event sequences and checks the CloseSteps returned after
 * each event and the stage it ends in. apply() maps a test-side Event enum one to one onto the
 * policy's methods, so a scenario is a plain list of event and expected-steps pairs. The load
 * events return no steps because those methods return void. Every table row starts from a page
 * that has finished loading; a separate test covers a page that never loaded.
 */
#include "host/close_policy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velora {
namespace {

using Stage = ClosePolicy::Stage;

}  // namespace

// Declared in velora, outside the anonymous namespace, so googletest finds it by
// argument-dependent lookup. A failing CloseSteps then prints flag by flag.
void PrintTo(const CloseSteps& steps, std::ostream* out) {
  *out << "{close_window=" << steps.close_window << " ask_page=" << steps.ask_page << " ask_user=" << steps.ask_user
       << " dismiss_user=" << steps.dismiss_user << "}";
}

namespace {

enum class Event {
  kLoadStarted,
  kLoadFinished,
  kCloseRequested,
  kAgreed,
  kRefused,
  kFailed,
  kOverdue,
  kUserCloses,
  kUserWaits,
  kCrashed,
  kConfirmed,
};

// CloseSteps compares with the defaulted operator==, so an expected value must match all four
// flags, not only the ones it sets.
constexpr CloseSteps kNothing{};
constexpr CloseSteps kClose{.close_window = true};
constexpr CloseSteps kAskPage{.ask_page = true};
constexpr CloseSteps kAskUser{.ask_user = true};
constexpr CloseSteps kCloseAndDismiss{.close_window = true, .dismiss_user = true};
constexpr CloseSteps kDismiss{.dismiss_user = true};

CloseSteps apply(ClosePolicy& policy, Event event) {
  switch (event) {
    case Event::kLoadStarted:
      policy.page_load_started();
      return {};
    case Event::kLoadFinished:
      policy.page_load_finished();
      return {};
    case Event::kCloseRequested:
      return policy.close_requested();
    case Event::kAgreed:
      return policy.page_answered(PageAnswer::kAgreed);
    case Event::kRefused:
      return policy.page_answered(PageAnswer::kRefused);
    case Event::kFailed:
      return policy.page_answered(PageAnswer::kFailed);
    case Event::kOverdue:
      return policy.answer_overdue();
    case Event::kUserCloses:
      return policy.user_chose(UserChoice::kClose);
    case Event::kUserWaits:
      return policy.user_chose(UserChoice::kWait);
    case Event::kCrashed:
      return policy.page_crashed();
    case Event::kConfirmed:
      return policy.close_confirmed();
  }
  // Reached only for a value outside the enumerators; it keeps every path returning.
  return {};
}

struct Step {
  Event event;
  CloseSteps steps;
};

// Each row: what happens to a freshly loaded page, the steps the policy asks
// for after each event, and where it ends.
TEST(ClosePolicyTest, DecidesEachCloseRequestFromThePagesAnswer) {
  using E = Event;
  // Most rows begin with kCloseRequested, which asks a loaded page (kAskPage). For example, in
  // "the user waits, then closes again", overdue moves the policy to kAskingUser and the wait
  // moves it to kWaiting. The next close request then returns kAskUser at once without asking the
  // page.
  const struct {
    const char* name;
    std::vector<Step> events;
    // The final stage is checked as well. In "the page answers while the user is being asked",
    // kRefused in kAskingUser returns kDismiss and goes to kIdle. The later kUserCloses then
    // returns nothing, because user_chose acts only in kAskingUser.
    Stage end;
  } cases[] = {
      {"the page agrees", {{E::kCloseRequested, kAskPage}, {E::kAgreed, kClose}, {E::kCloseRequested, kClose}},
       Stage::kClosing},
      {"the page keeps the window; it closes it itself later",
       {{E::kCloseRequested, kAskPage}, {E::kRefused, kNothing}, {E::kConfirmed, kClose}},
       Stage::kClosing},
      {"the page refuses, then is asked again next time",
       {{E::kCloseRequested, kAskPage}, {E::kRefused, kNothing}, {E::kCloseRequested, kAskPage}},
       Stage::kAskingPage},
      {"the page's handler fails", {{E::kCloseRequested, kAskPage}, {E::kFailed, kClose}}, Stage::kClosing},
      {"a second request while the page still has time",
       {{E::kCloseRequested, kAskPage}, {E::kCloseRequested, kNothing}},
       Stage::kAskingPage},
      {"a late page: the user closes",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kUserCloses, kCloseAndDismiss}},
       Stage::kClosing},
      {"a late page: the user waits, and the page agrees after all",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kUserWaits, kNothing}, {E::kAgreed, kClose}},
       Stage::kClosing},
      {"a late page: the user waits, and the page then refuses",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kUserWaits, kNothing}, {E::kRefused, kNothing}},
       Stage::kIdle},
      {"a late page: the user waits, then closes again and is asked at once",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kUserWaits, kNothing},
        {E::kCloseRequested, kAskUser}},
       Stage::kAskingUser},
      {"the page answers while the user is being asked",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kRefused, kDismiss}, {E::kUserCloses, kNothing}},
       Stage::kIdle},
      {"the page agrees while the user is being asked",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kAgreed, kCloseAndDismiss}},
       Stage::kClosing},
      {"the page crashes while asked", {{E::kCloseRequested, kAskPage}, {E::kCrashed, kClose}}, Stage::kClosing},
      {"the page crashes while the user is being asked",
       {{E::kCloseRequested, kAskPage}, {E::kOverdue, kAskUser}, {E::kCrashed, kCloseAndDismiss}},
       Stage::kClosing},
      {"a crashed page is not asked", {{E::kCrashed, kNothing}, {E::kCloseRequested, kClose}}, Stage::kClosing},
      {"a page loading again is not asked", {{E::kLoadStarted, kNothing}, {E::kCloseRequested, kClose}},
       Stage::kClosing},
      {"a timer after the answer changes nothing",
       {{E::kCloseRequested, kAskPage}, {E::kRefused, kNothing}, {E::kOverdue, kNothing}},
       Stage::kIdle},
      {"a WebDriver close needs no question", {{E::kConfirmed, kClose}, {E::kConfirmed, kNothing}}, Stage::kClosing},
      {"an answer after the close is ignored",
       {{E::kCloseRequested, kAskPage}, {E::kConfirmed, kClose}, {E::kRefused, kNothing}},
       Stage::kClosing},
  };
  for (const auto& c : cases) {
    ClosePolicy policy;
    // Without this the page counts as not loaded, close_requested closes at once, and no row could
    // reach kAskPage.
    policy.page_load_finished();
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      // i counts events from 0, naming the one whose steps differ.
      EXPECT_EQ(apply(policy, c.events[i].event), c.events[i].steps) << c.name << ", event " << i;
    }
    EXPECT_EQ(policy.stage(), c.end) << c.name;
  }
}

// A fresh ClosePolicy has page_loaded_ false and stage kIdle, so the first close request returns
// kClose without asking anyone.
TEST(ClosePolicyTest, APageThatNeverLoadedClosesWithoutAQuestion) {
  ClosePolicy policy;
  EXPECT_FALSE(policy.page_loaded());
  EXPECT_EQ(policy.close_requested(), kClose);
}

}  // namespace
}  // namespace velora
