/*
 * Answers the cycle test lazily: each WalkStep caches its own folder id and its real path's
 * ancestor ids on first use, and leads_back walks the above_ chain comparing the linked folder
 * against both.
 */
#include "host/link_cycle.h"

#include <algorithm>

#include "host/path_text.h"

namespace velora {

const std::optional<FolderId>& WalkStep::id(FileSystem& fs) {
  if (!id_looked_up_) {
    id_looked_up_ = true;
    FileStatus status;
    if (fs.stat(path_, &status) == 0) id_ = folder_id(status);
  }
  return id_;
}

const std::vector<FolderId>& WalkStep::holders(FileSystem& fs) {
  if (!holders_) {
    holders_.emplace();
    std::string real;
    // When the real path cannot be resolved, the holders stay an empty list, cached like a found
    // one, so the lookup is not retried.
    if (fs.real_path(path_, &real) != 0) return *holders_;
    for (auto folder = path_parent(real); folder; folder = path_parent(*folder)) {
      FileStatus status;
      if (fs.stat(std::string(*folder), &status) == 0) holders_->push_back(folder_id(status));
    }
  }
  return *holders_;
}

bool WalkStep::leads_back(FileSystem& fs, FolderId linked) {
  // The walk itself first: it needs one look per step, the holders more.
  for (WalkStep* step = this; step != nullptr; step = step->above_) {
    if (step->id(fs) == linked) return true;
  }
  for (WalkStep* step = this; step != nullptr; step = step->above_) {
    const std::vector<FolderId>& holders = step->holders(fs);
    if (std::find(holders.begin(), holders.end(), linked) != holders.end()) return true;
  }
  return false;
}

}  // namespace velora
