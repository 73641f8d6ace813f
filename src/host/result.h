// Result<T, E>: a value or an error, the one shape of every host answer that
// can fail. Errors travel as values at the module edges; nothing here throws.
// E is HostError for file work; where the page receives a plain text (a
// command's answer, a refused argument record) it is that text.
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "host/host_error.h"

namespace velora {

// The error side spelled out, for a Result whose value and error have the
// same type: `return failure("not valid JSON");`.
template <typename E>
struct Failure {
  E error;
};

template <typename E>
Failure<std::decay_t<E>> failure(E&& error) {
  return {std::forward<E>(error)};
}

template <typename T, typename E = HostError>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(E error)  // NOLINT: implicit on purpose
    requires(!std::is_same_v<T, E>)
      : state_(std::in_place_index<1>, std::move(error)) {}
  template <typename F>
  Result(Failure<F> failed) : state_(std::in_place_index<1>, std::move(failed.error)) {}  // NOLINT: implicit

  bool ok() const { return state_.index() == 0; }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const E& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

}  // namespace velora
