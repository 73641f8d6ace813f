/*
 * Removes stale save temporaries with one directory listing, a parse of each name for its owning
 * process id, and a check that does not follow links before each removal.
 */
#include "host/leftover_temporaries.h"

#include <vector>

#include "host/path_text.h"
#include "host/temporary_name.h"

namespace velora {
namespace {

bool is_regular_file(FileSystem& fs, const std::string& path, EntryHint hint) {
  // The listing's hint spares a system call; only Unknown falls back to link_status, which
  // inspects a link itself rather than its target.
  if (hint != EntryHint::Unknown) return hint == EntryHint::Regular;
  FileStatus status;
  return fs.link_status(path, &status) == 0 && status.type == FileType::Regular;
}

}  // namespace

void remove_leftover_temporaries(FileSystem& fs, const std::string& folder) {
  std::vector<DirectoryEntry> entries;
  if (fs.read_directory(folder.empty() ? "." : folder, &entries) != 0) return;
  const std::uint64_t own_pid = current_process_id();
  for (const DirectoryEntry& entry : entries) {
    const auto owner = temporary_name_owner(entry.name);
    if (!owner || *owner == own_pid || process_is_running(*owner)) continue;
    const std::string path = path_join(folder, entry.name);
    if (is_regular_file(fs, path, entry.hint)) fs.remove(path);
  }
}

}  // namespace velora
