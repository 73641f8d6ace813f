// HostError, the error of every host command that touches the disk
// (Result<T> in result.h carries it). Nothing here throws.
#pragma once

#include <string>
#include <utility>

namespace velora {

class HostError {
 public:
  enum class Kind { Io, NotFound };

  // Io carrying a fixed text, e.g. "destination has no parent directory".
  static HostError io(std::string message) { return HostError(Kind::Io, std::move(message)); }
  // Io carrying the system's description of `error_number` (an errno value).
  static HostError from_errno(int error_number);
  // NotFound carrying the path exactly as the page gave it.
  static HostError not_found(std::string path) { return HostError(Kind::NotFound, std::move(path)); }

  Kind kind() const { return kind_; }
  // The message (Io) or the path (NotFound).
  const std::string& detail() const { return detail_; }
  // The text the page receives: "io error: " + message or
  // "path not found: " + path.
  std::string text() const;

 private:
  HostError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind_;
  std::string detail_;
};

// The system's text for an errno value in the form the page shows:
// "<text> (os error <code>)", e.g. "No such file or directory (os error 2)".
std::string system_error_text(int error_number);

}  // namespace velora
