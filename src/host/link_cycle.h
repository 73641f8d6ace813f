// Finding linked folders that lead back up: a link to "." or to "/" inside a
// workspace would otherwise make the listing walk the same folders again and
// again, down to the depth limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"

namespace velora {

// Where a folder is on disk: two paths lead to the same folder when these
// agree.
struct FolderId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};

inline FolderId folder_id(const FileStatus& status) { return {status.device, status.inode}; }

// One folder on the walk from the listing's root down to the folder being
// listed, linked to the step above it. What the cycle test needs is looked up
// only when a linked folder is met, so a walk that meets none costs no extra
// system call.
class WalkStep {
 public:
  // `path` must outlive the step.
  WalkStep(const std::string& path, WalkStep* above) : path_(path), above_(above) {}
  WalkStep(const WalkStep&) = delete;
  WalkStep& operator=(const WalkStep&) = delete;

  // True when `linked`, a folder reached through a link in this step's
  // folder, is one of that link's ancestors: a folder on the walk down to
  // here, or a folder holding one of them on disk (its real path's parents,
  // up to "/"). Listing it would lead back to where the walk already is.
  bool leads_back(FileSystem& fs, FolderId linked);

 private:
  const std::optional<FolderId>& id(FileSystem& fs);
  const std::vector<FolderId>& holders(FileSystem& fs);

  const std::string& path_;
  WalkStep* above_;
  bool id_looked_up_ = false;
  std::optional<FolderId> id_;  // none when the folder cannot be inspected
  std::optional<std::vector<FolderId>> holders_;
};

}  // namespace velora
