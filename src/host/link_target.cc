/*
 * Resolves one link per pass: link_status tells whether the current path is a link, read_link
 * gives its text, and the loop's bound yields ELOOP.
 */
#include "host/link_target.h"

#include <cerrno>

#include "host/path_text.h"

namespace velora {

int final_link_target(FileSystem& fs, const std::string& path, std::string* target) {
  std::string current = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    FileStatus status;
    if (fs.link_status(current, &status) != 0 || status.type != FileType::Link) {
      *target = std::move(current);
      return 0;
    }
    std::string text;
    if (const int error = fs.read_link(current, &text); error != 0) return error;
    if (is_absolute_path(text)) {
      current = std::move(text);
    } else {
      // Counts from the link just read, not from the original path.
      current = path_join(path_parent(current).value_or(""), text);
    }
  }
  return ELOOP;
}

}  // namespace velora
