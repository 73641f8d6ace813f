// Where a chain of symbolic links ends, so a save can write through the
// links to the file they name instead of replacing the first link.
#pragma once

#include <string>

#include "host/file_system.h"

namespace velora {

// The most links followed before giving up with ELOOP (the kernel's limit).
inline constexpr int kMaxLinkHops = 40;

// Sets `target` to the path the links starting at `path` end in: `path`
// itself when it is not a link or cannot be inspected (a missing file is
// created under its own name). A relative link text counts from the link's
// folder. Answers 0, or an errno value (ELOOP for a cycle or a too long chain,
// or reading a link failed).
int final_link_target(FileSystem& fs, const std::string& path, std::string* target);

}  // namespace velora
