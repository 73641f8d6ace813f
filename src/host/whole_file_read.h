// Reading a whole file into memory without ever waiting on, or draining,
// something that is not a file: a FIFO, a device or a socket is refused as
// soon as it is opened.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/file_system.h"
#include "host/host_error.h"
#include "host/result.h"

namespace velora {

// The text of the refusal: "not a regular file: " + path (the page receives
// "io error: " before it).
HostError not_a_regular_file(const std::string& path);

// The bytes of the regular file at `path` (links followed), with no size
// limit. A folder is refused with the system's "Is a directory" text, any
// other kind with not_a_regular_file; a failing step with its system text.
Result<std::string> read_whole_regular_file(FileSystem& fs, const std::string& path);

// The same checks, reading only the first `limit` bytes (fewer when the file
// is shorter).
Result<std::string> read_regular_file_prefix(FileSystem& fs, const std::string& path, std::size_t limit);

}  // namespace velora
