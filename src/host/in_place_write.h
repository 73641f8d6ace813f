// Overwriting a file in place, for a file that a new file cannot stand in
// for: one with several names (hard links), or one whose owner or group this
// process cannot give to a file it creates. The file keeps its inode, and
// with it every name, its owner, group, permissions and ACLs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_system.h"
#include "host/host_error.h"

namespace velora {

// Writes `content` over the regular file at `path`. First the old content
// goes to a new file at `backup_path` (beside `path`, given the permission
// bits `mode` and the owner's read and write), complete and flushed to the
// device; the backup is removed only after the new content is complete and
// flushed. A failure before the file is touched removes the backup and
// leaves the file as it was; a failure while overwriting leaves the backup
// holding the old content and says so on the developer log. Answers the
// failing step's system text.
std::optional<HostError> overwrite_in_place(FileSystem& fs, const std::string& path,
                                            const std::string& backup_path, std::uint32_t mode,
                                            std::string_view content);

}  // namespace velora
