#include "host/host_error.h"

#include <system_error>

namespace velora {

HostError HostError::from_errno(int error_number) {
  return io(system_error_text(error_number));
}

std::string HostError::text() const {
  return (kind_ == Kind::Io ? "io error: " : "path not found: ") + detail_;
}

std::string system_error_text(int error_number) {
  // system_category().message is strerror_r's text ("Unknown error N" for a
  // code the C library does not know).
  return std::system_category().message(error_number) + " (os error " +
         std::to_string(error_number) + ")";
}

}  // namespace velora
