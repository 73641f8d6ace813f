// Long texts waiting for the page to fetch them from the app's scheme, at
// velora://app/handoff/<token>. A file's content handed over this way reaches
// the page as a plain response body: the web view need not make, serialise
// and copy a script string of it in the host, nor rebuild it from a
// serialised value in the page. Each text is taken once; a token is random
// and never reused, so no other text can be fetched by guessing. Texts the
// page never fetches are dropped after a while, and the oldest go first when
// too many wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace velora {

// The route's request paths start with this (the token follows).
inline constexpr std::string_view kHandoffRoutePrefix = "/handoff/";

// Shorter texts go inside the answer: a fetch costs more than it saves.
inline constexpr std::size_t kHandoffMinBytes = std::size_t{1} << 20;

// Whether a text goes to the page through the route: a long one, unless it
// opens with a byte-order mark, which the page's decoding of a response body
// would drop.
bool goes_by_handoff(std::string_view utf8);

// The token a request of the route names, or nothing for another path.
std::optional<std::string_view> handoff_token(std::string_view request_path);

// Where the page fetches the text put under `token`.
std::string handoff_url(std::string_view token);

struct HandoffLimits {
  std::size_t max_texts = 4;
  std::size_t max_bytes = std::size_t{1} << 30;
  std::chrono::steady_clock::duration lifetime = std::chrono::seconds(60);
};

class TextHandoff {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TextHandoff(HandoffLimits limits = {}) : limits_(limits) {}

  // Keeps `text` (moved in, never copied) and returns its new token.
  std::string put(std::string text, Clock::time_point now = Clock::now());

  // The text under `token`, given out once; nothing for an unknown, taken
  // or expired token.
  std::optional<std::string> take(std::string_view token, Clock::time_point now = Clock::now());

  // Drops the texts older than the lifetime.
  void drop_expired(Clock::time_point now = Clock::now());

  std::size_t waiting() const { return texts_.size(); }

 private:
  struct Waiting {
    std::string token;
    std::string text;
    Clock::time_point since;
  };

  void drop_oldest_beyond_limits(std::size_t incoming_bytes);

  HandoffLimits limits_;
  std::deque<Waiting> texts_;  // oldest first
  std::size_t bytes_ = 0;
};

}  // namespace velora
