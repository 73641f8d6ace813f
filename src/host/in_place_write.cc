#include "host/in_place_write.h"

#include "host/developer_log.h"
#include "host/path_text.h"
#include "host/whole_file_read.h"

namespace velora {
namespace {

std::string folder_of(const std::string& path) {
  const auto parent = path_parent(path);
  return parent && !parent->empty() ? std::string(*parent) : std::string(".");
}

// The old content in a new file at `backup_path`, flushed; nothing is left
// there when this fails.
std::optional<HostError> write_backup(FileSystem& fs, const std::string& backup_path, std::uint32_t mode,
                                      std::string_view old_content) {
  FileHandle handle = -1;
  if (const int error = fs.create_new(backup_path, &handle); error != 0) return HostError::from_errno(error);
  int error = fs.set_permissions(handle, (mode & 0777) | 0600);
  if (error == 0) error = fs.write_all(handle, old_content);
  if (error == 0) error = fs.sync(handle);
  if (const int close_error = fs.close(handle); error == 0) error = close_error;
  if (error != 0) {
    fs.remove(backup_path);
    return HostError::from_errno(error);
  }
  // The name must outlast a crash as well as the content; a folder that
  // cannot be flushed is reported but does not stop the save (as after a
  // rename).
  const std::string folder = folder_of(backup_path);
  if (const int sync_error = fs.sync_directory(folder); sync_error != 0) {
    write_log_line("host", "could not flush folder " + folder + ": " + system_error_text(sync_error));
  }
  return std::nullopt;
}

// Truncates the open file and writes `content` into it, flushed; the handle
// is closed either way.
int overwrite(FileSystem& fs, FileHandle handle, std::string_view content) {
  int error = fs.truncate(handle, 0);
  if (error == 0) error = fs.write_all(handle, content);
  if (error == 0) error = fs.sync(handle);
  const int close_error = fs.close(handle);
  return error != 0 ? error : close_error;
}

}  // namespace

std::optional<HostError> overwrite_in_place(FileSystem& fs, const std::string& path,
                                            const std::string& backup_path, std::uint32_t mode,
                                            std::string_view content) {
  // Opened before anything else, so a file that cannot be written costs no
  // backup.
  FileHandle handle = -1;
  if (const int error = fs.open_for_overwrite(path, &handle); error != 0) return HostError::from_errno(error);
  auto old_content = read_whole_regular_file(fs, path);
  std::optional<HostError> failure;
  if (!old_content.ok()) {
    failure = old_content.error();
  } else {
    failure = write_backup(fs, backup_path, mode, old_content.value());
  }
  if (failure) {
    fs.close(handle);
    return failure;
  }
  if (const int error = overwrite(fs, handle, content); error != 0) {
    write_log_line("host", "saving " + path + " failed midway; its old content is kept in " + backup_path);
    return HostError::from_errno(error);
  }
  if (const int error = fs.remove(backup_path); error != 0) {
    write_log_line("host", "saved " + path + " but could not remove " + backup_path + ": " +
                               system_error_text(error));
  }
  return std::nullopt;
}

}  // namespace velora
