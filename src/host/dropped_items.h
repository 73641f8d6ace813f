// What a drop on the window asks for, read from its text/uri-list: the local
// files to open as tabs and the folder to make the workspace. Everything
// else a drag may carry (web addresses, files on other machines, names that
// are not UTF-8) opens nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace velora {

struct DroppedItems {
  // Every dropped local path that is not a folder, in drop order, missing
  // ones included: they go the way of the command line's files, which opens
  // the Markdown files and names every other one in a notice.
  std::vector<std::string> files;
  // The first dropped folder (links followed); a second folder is one more
  // path in `files`, refused there with the others.
  std::optional<std::string> folder;
  // The URIs that name no local file, for the developer log.
  std::vector<std::string> ignored;
};

// The absolute path a "file:" URI names: host empty or "localhost", the path
// percent-decoded. None for any other scheme or host, a malformed escape, an
// encoded NUL or a path that is not UTF-8 (the page takes only UTF-8).
std::optional<std::string> local_path_of_uri(std::string_view uri);

// Reads a text/uri-list (lines end in CRLF or LF; "#" lines are comments)
// and looks each local path up on the disk to tell folders from files.
DroppedItems read_dropped_items(FileSystem& fs, std::string_view uri_list);

}  // namespace velora
