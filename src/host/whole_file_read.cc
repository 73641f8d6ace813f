#include "host/whole_file_read.h"

#include <cerrno>

namespace velora {

HostError not_a_regular_file(const std::string& path) { return HostError::io("not a regular file: " + path); }

namespace {

// Without a limit, the whole file.
Result<std::string> read_regular_file(FileSystem& fs, const std::string& path, std::optional<std::size_t> limit) {
  FileHandle handle = -1;
  if (const int error = fs.open_for_read(path, &handle); error != 0) return HostError::from_errno(error);
  // The kind is judged on what was opened, so a path swapped for a FIFO
  // after an earlier look is still caught.
  FileStatus status;
  int error = fs.status(handle, &status);
  std::string bytes;
  if (error == 0 && status.type == FileType::Regular) {
    error = limit ? fs.read_up_to(handle, *limit, &bytes) : fs.read_to_end(handle, &bytes);
  }
  fs.close(handle);  // nothing was written: a close error changes nothing
  if (error != 0) return HostError::from_errno(error);
  if (status.type == FileType::Directory) return HostError::from_errno(EISDIR);
  if (status.type != FileType::Regular) return not_a_regular_file(path);
  return bytes;
}

}  // namespace

Result<std::string> read_whole_regular_file(FileSystem& fs, const std::string& path) {
  return read_regular_file(fs, path, std::nullopt);
}

Result<std::string> read_regular_file_prefix(FileSystem& fs, const std::string& path, std::size_t limit) {
  return read_regular_file(fs, path, limit);
}

}  // namespace velora
