#include "host/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velora {
namespace {

// A path holding a NUL byte cannot reach the system intact; refuse it rather
// than act on a shorter path.
bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

FileStatus to_status(const struct stat& st) {
  FileStatus status;
  status.type = S_ISREG(st.st_mode)   ? FileType::Regular
                : S_ISDIR(st.st_mode) ? FileType::Directory
                                      : FileType::Other;
  status.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  status.size = static_cast<std::uint64_t>(st.st_size);
  return status;
}

EntryHint to_hint(unsigned char d_type) {
  switch (d_type) {
    case DT_REG: return EntryHint::Regular;
    case DT_DIR: return EntryHint::Directory;
    case DT_LNK:
    case DT_UNKNOWN: return EntryHint::Unknown;
    default: return EntryHint::Other;  // fifo, socket, device
  }
}

int fsync_retrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int read_to_end(int fd, std::string* bytes) {
  struct stat st;
  std::size_t capacity = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    capacity = static_cast<std::size_t>(st.st_size);
  }
  bytes->clear();
  bytes->resize(capacity);
  std::size_t length = 0;
  for (;;) {
    if (length == bytes->size()) {
      // Full (or the size was unknown): look for more in a small buffer, so a
      // file of the expected size costs no extra allocation.
      char spare[4096];
      const ssize_t got = ::read(fd, spare, sizeof spare);
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (got == 0) break;
      bytes->append(spare, static_cast<std::size_t>(got));
      length += static_cast<std::size_t>(got);
      bytes->resize(std::max(bytes->size(), length * 2));
      continue;
    }
    const ssize_t got = ::read(fd, bytes->data() + length, bytes->size() - length);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  bytes->resize(length);
  return 0;
}

}  // namespace

int SystemFileSystem::stat(const std::string& path, FileStatus* status) {
  if (has_nul(path)) return EINVAL;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  *status = to_status(st);
  return 0;
}

int SystemFileSystem::read_whole_file(const std::string& path, std::string* bytes) {
  if (has_nul(path)) return EINVAL;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = read_to_end(fd, bytes);
  ::close(fd);
  return error;
}

int SystemFileSystem::open_for_write(const std::string& path, FileHandle* handle) {
  if (has_nul(path)) return EINVAL;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

int SystemFileSystem::write_all(FileHandle handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int SystemFileSystem::set_permissions(FileHandle handle, std::uint32_t mode) {
  return ::fchmod(handle, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int SystemFileSystem::sync(FileHandle handle) { return fsync_retrying(handle); }

int SystemFileSystem::close(FileHandle handle) {
  // Linux releases the descriptor even when close reports an error (EINTR
  // included), so it is never retried.
  return ::close(handle) == 0 ? 0 : errno;
}

int SystemFileSystem::rename(const std::string& from, const std::string& to) {
  if (has_nul(from) || has_nul(to)) return EINVAL;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SystemFileSystem::remove(const std::string& path) {
  if (has_nul(path)) return EINVAL;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int SystemFileSystem::sync_directory(const std::string& path) {
  if (has_nul(path)) return EINVAL;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync_retrying(fd);
  ::close(fd);
  return error;
}

int SystemFileSystem::read_directory(const std::string& path, std::vector<DirectoryEntry>* entries) {
  if (has_nul(path)) return EINVAL;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return errno;
  entries->clear();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;  // the end, or an error that ends the list
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries->push_back({std::string(name), to_hint(entry->d_type)});
  }
  ::closedir(dir);
  return 0;
}

FileSystem& system_file_system() {
  static SystemFileSystem file_system;
  return file_system;
}

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace velora
