/*
 * Handles the view's decide-policy signal: navigation and new-window requests are classified by
 * decide_navigation and then used, ignored, or ignored and handed to the system's URI handler. An
 * allowed navigation that would unload a loaded page is held in a Leaving record while a
 * PageQuestion asks the page, with a timer as backstop. Whichever finishes first calls
 * finish_leaving, which moves the record out of leaving_, decides the held navigation and frees
 * the question and timer with it. Only one navigation waits at a time; others arriving meanwhile
 * are ignored.
 */
#include "host/gtk/navigation_guard.h"

#include <string>

#include "host/developer_log.h"
#include "host/gtk/compat.h"
#include "host/gtk/gobject_owner.h"
#include "host/gtk/page_question.h"
#include "host/gtk/timeout_source.h"
#include "host/navigation_policy.h"

namespace velora {

// A navigation held until the page answers. The decision is made exactly
// once: dropped without an answer, the navigation is ignored and the page
// stays.
struct NavigationGuard::Leaving {
  // Takes its own reference so the decision outlives the decide-policy handler that received it.
  Leaving(WebKitPolicyDecision* held, std::string target)
      : decision(WEBKIT_POLICY_DECISION(g_object_ref(held))), uri(std::move(target)) {}
  ~Leaving() {
    if (!decided) webkit_policy_decision_ignore(decision.get());
  }
  Leaving(const Leaving&) = delete;
  Leaving& operator=(const Leaving&) = delete;
  Leaving(Leaving&&) = delete;
  Leaving& operator=(Leaving&&) = delete;

  // decided is set before acting, so the destructor does not ignore a decision that was already
  // made.
  void decide(bool go) {
    decided = true;
    if (go) {
      webkit_policy_decision_use(decision.get());
    } else {
      webkit_policy_decision_ignore(decision.get());
    }
  }

  GObjectOwner<WebKitPolicyDecision> decision;
  std::string uri;
  bool decided = false;
  std::unique_ptr<PageQuestion> question;
  TimeoutSource overdue;
};

NavigationGuard::NavigationGuard(WebKitWebView* view, GtkWindow* parent, bool automated,
                                 std::function<bool()> page_loaded)
    : parent_(parent),
      automated_(automated),
      page_loaded_(std::move(page_loaded)),
      decide_policy_(view, "decide-policy", G_CALLBACK(on_decide_policy), this) {}

NavigationGuard::~NavigationGuard() = default;

gboolean NavigationGuard::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer self) {
  // Only navigation and new-window decisions are handled here; returning FALSE leaves response
  // decisions to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's own handling
  }
  auto* guard = static_cast<NavigationGuard*>(self);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));

  NavigationRequest request;
  // A null request URI is checked by the policy as an empty string.
  request.uri = uri != nullptr ? uri : "";
  request.kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationKind::kNewWindow
                                                                      : NavigationKind::kNavigation;
  request.link_clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  request.user_gesture = webkit_navigation_action_is_user_gesture(action);

  switch (decide_navigation(request)) {
    case NavigationVerdict::kAllow:
      guard->allow(view, decision, action, uri);
      break;
    case NavigationVerdict::kOpenExternally:
      webkit_policy_decision_ignore(decision);
      guard->open_externally(uri);
      break;
    case NavigationVerdict::kIgnore:
      webkit_policy_decision_ignore(decision);
      break;
  }
  // TRUE tells WebKit the decision is handled, including one held for later in leaving_.
  return TRUE;
}

void NavigationGuard::allow(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitNavigationAction* action,
                            const char* uri) {
  const char* current = webkit_web_view_get_uri(view);
  const bool reload = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD;
  // Goes ahead at once when no loaded page could hold work, or when navigation_leaves_page says
  // the target does not unload the page; while the view has no URI the current one is passed as
  // empty.
  if (!page_loaded_() || !navigation_leaves_page(current != nullptr ? current : "", uri, reload)) {
    webkit_policy_decision_use(decision);
    return;
  }
  // A second leaving navigation while one waits is dropped rather than queued, so the page answers
  // one close question at a time.
  if (leaving_ != nullptr) {
    webkit_policy_decision_ignore(decision);  // the page is being asked already
    return;
  }
  ask_before_leaving(view, decision, uri);
}

void NavigationGuard::ask_before_leaving(WebKitWebView* view, WebKitPolicyDecision* decision, std::string uri) {
  write_log_line("host", "asking the page before leaving it for " + uri);
  leaving_ = std::make_unique<Leaving>(decision, std::move(uri));
  // A page that cannot answer keeps itself: leaving would lose its work.
  leaving_->overdue.start(
      static_cast<guint>(kPageAnswerTimeout.count()),
      [](gpointer self) { static_cast<NavigationGuard*>(self)->finish_leaving(PageAnswer::kFailed); }, this);
  // Both the question's callback and the timer end in finish_leaving; the first to arrive releases
  // the record, which destroys the other with it, so the decision is applied once.
  leaving_->question = std::make_unique<PageQuestion>(view, [this](PageAnswer answer) { finish_leaving(answer); });
}

void NavigationGuard::finish_leaving(PageAnswer answer) {
  // Released when this returns, after the question's or the timer's own
  // callback has finished using it.
  const std::unique_ptr<Leaving> leaving = std::move(leaving_);
  // Only kAgreed lets the navigation go; kRefused and kFailed, a timeout included, keep the page.
  const bool go = answer == PageAnswer::kAgreed;
  write_log_line("host", (go ? "leaving the page for " : "stayed on the page instead of loading ") + leaving->uri);
  leaving->decide(go);
}

void NavigationGuard::open_externally(const char* uri) const {
  if (automated_) {
    // A test run must never start a browser on the machine it runs on.
    write_log_line("host", std::string("external link not opened under automation: ") + uri);
    return;
  }
  // The browser fetches the address itself, so the page sends no referrer.
  GError* error = nullptr;
  // On failure the error's message is logged and then cleared; a failure that sets no error logs
  // "unknown error" instead.
  if (!gtk_compat::open_uri_externally(parent_, uri, &error)) {
    write_log_line("host", std::string("cannot open ") + uri + ": " + (error != nullptr ? error->message : "unknown error"));
    g_clear_error(&error);
  }
}

}  // namespace velora
