/*
 * Implements FileSystem over POSIX calls. Each path-taking method first refuses a path with an
 * embedded NUL (EINVAL), then calls the system and answers 0 or errno. Local helpers convert
 * struct stat and dirent types, retry calls cut short by signals, and grow buffers for reads, link
 * text and extended attributes whose size is not known in advance. The file also provides the
 * process-wide instance and process-id helpers.
 */
#include "host/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace velora {
namespace {

// A path holding a NUL byte cannot reach the system intact; refuse it rather
// than act on a shorter path.
bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Only lstat reports a link itself, so Link can come only from link_status.
FileStatus to_status(const struct stat& st) {
  FileStatus status;
  status.type = S_ISREG(st.st_mode)   ? FileType::Regular
                : S_ISDIR(st.st_mode) ? FileType::Directory
                                      : FileType::Other;
  if (S_ISLNK(st.st_mode)) status.type = FileType::Link;
  status.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.device = static_cast<std::uint64_t>(st.st_dev);
  status.inode = static_cast<std::uint64_t>(st.st_ino);
  status.links = static_cast<std::uint64_t>(st.st_nlink);
  status.owner = static_cast<std::uint32_t>(st.st_uid);
  status.group = static_cast<std::uint32_t>(st.st_gid);
  // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
  status.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return status;
}

EntryHint to_hint(unsigned char d_type) {
  switch (d_type) {
    case DT_REG: return EntryHint::Regular;
    case DT_DIR: return EntryHint::Directory;
    // A link's target type is unknown without following it, so the caller must stat it.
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

// One read, tried again when a signal cut it short: the count, or -errno.
ssize_t read_once(int fd, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(fd, into, room);
    if (got >= 0) return got;
    if (errno != EINTR) return -errno;
  }
}

// Reads to end of file. The buffer is presized to the size fstat reports for a regular file;
// pipes, devices and files reporting size 0 start empty and grow.
int read_all(int fd, std::string* bytes) {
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
      const ssize_t got = read_once(fd, spare, sizeof spare);
      if (got < 0) return static_cast<int>(-got);
      if (got == 0) break;
      // `length` equals the string's size here, so the append lands right after the data.
      bytes->append(spare, static_cast<std::size_t>(got));
      length += static_cast<std::size_t>(got);
      // Doubling keeps the number of reallocations logarithmic: from 10 bytes plus a 4096-byte
      // spare read, the size becomes 8212.
      bytes->resize(std::max(bytes->size(), length * 2));
      continue;
    }
    const ssize_t got = read_once(fd, bytes->data() + length, bytes->size() - length);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  // Drops the unfilled tail of the last growth.
  bytes->resize(length);
  return 0;
}

// Fills `value` through a call that answers the size it needs when given no
// buffer (listxattr, getxattr); retries when the value grew in between.
template <typename Call>
int read_sized(std::string* value, Call call) {
  for (;;) {
    const ssize_t needed = call(nullptr, 0);
    if (needed < 0) return errno;
    // A value that grew between the sizing call and the fetch makes the fetch fail with ERANGE,
    // and the loop sizes it again.
    value->resize(static_cast<std::size_t>(needed));
    if (needed == 0) return 0;
    const ssize_t got = call(value->data(), value->size());
    if (got >= 0) {
      value->resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

}  // namespace

int SystemFileSystem::stat(const std::string& path, FileStatus* status) {
  if (has_nul(path)) return EINVAL;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  *status = to_status(st);
  return 0;
}

int SystemFileSystem::link_status(const std::string& path, FileStatus* status) {
  if (has_nul(path)) return EINVAL;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno;
  *status = to_status(st);
  return 0;
}

int SystemFileSystem::read_link(const std::string& path, std::string* target) {
  if (has_nul(path)) return EINVAL;
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) return errno;
    // readlink truncates silently and adds no NUL, so a result filling the buffer may be cut; room
    // is doubled (256, 512, …) until it fits.
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      *target = std::move(text);
      return 0;
    }
    text.resize(text.size() * 2);  // possibly cut: try again with more room
  }
}

int SystemFileSystem::real_path(const std::string& path, std::string* resolved) {
  if (has_nul(path)) return EINVAL;
  // realpath with a null buffer allocates the result with malloc, so it is released with free.
  const std::unique_ptr<char, decltype(&std::free)> text(::realpath(path.c_str(), nullptr), &std::free);
  if (!text) return errno;
  *resolved = text.get();
  return 0;
}

int SystemFileSystem::check_write_access(const std::string& path) {
  if (has_nul(path)) return EINVAL;
  // AT_EACCESS judges with the effective user and groups rather than the real ones.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::size_t SystemFileSystem::max_name_length(const std::string& folder) {
  constexpr std::size_t kCommonLimit = 255;  // NAME_MAX on the usual Linux file systems
  if (has_nul(folder)) return kCommonLimit;
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  // pathconf answers -1 when there is no limit or it fails, and 255 is used then.
  return limit > 0 ? static_cast<std::size_t>(limit) : kCommonLimit;
}

int SystemFileSystem::open_for_read(const std::string& path, FileHandle* handle) {
  if (has_nul(path)) return EINVAL;
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer. O_NOCTTY:
  // a terminal never becomes this process's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int flags = ::fcntl(fd, F_GETFL);
  // Blocking mode is restored so later reads wait for data instead of failing with EAGAIN. errno
  // is saved before close so the failure reported is the fcntl one.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  *handle = fd;
  return 0;
}

int SystemFileSystem::status(FileHandle handle, FileStatus* status) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return errno;
  *status = to_status(st);
  return 0;
}

int SystemFileSystem::read_to_end(FileHandle handle, std::string* bytes) { return read_all(handle, bytes); }

int SystemFileSystem::read_up_to(FileHandle handle, std::size_t limit, std::string* bytes) {
  bytes->resize(limit);
  std::size_t length = 0;
  while (length < limit) {
    // A single read may deliver fewer bytes than asked, so reads repeat until `limit` bytes or end
    // of file.
    const ssize_t got = read_once(handle, bytes->data() + length, limit - length);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  bytes->resize(length);
  return 0;
}

int SystemFileSystem::open_for_write(const std::string& path, FileHandle* handle) {
  if (has_nul(path)) return EINVAL;
  // 0666 less the umask is the mode of a newly created file; an existing file keeps its mode.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

int SystemFileSystem::create_new(const std::string& path, FileHandle* handle) {
  if (has_nul(path)) return EINVAL;
  // O_EXCL with O_CREAT fails on anything already at the path, a dangling link included; the new
  // file starts as 0600 less the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

int SystemFileSystem::open_for_overwrite(const std::string& path, FileHandle* handle) {
  if (has_nul(path)) return EINVAL;
  // No O_CREAT and no O_TRUNC: a missing file fails, and an existing one keeps its bytes and inode
  // until written or truncated.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

int SystemFileSystem::write_all(FileHandle handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes; the rest is written on the next turn.
    const ssize_t written = ::write(handle, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int SystemFileSystem::truncate(FileHandle handle, std::uint64_t size) {
  while (::ftruncate(handle, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int SystemFileSystem::set_permissions(FileHandle handle, std::uint32_t mode) {
  return ::fchmod(handle, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int SystemFileSystem::change_owner(FileHandle handle, std::uint32_t owner, std::uint32_t group) {
  // kKeepId is (uid_t)-1 and (gid_t)-1, which fchown leaves unchanged.
  return ::fchown(handle, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 ? 0 : errno;
}

int SystemFileSystem::copy_attributes(const std::string& from, FileHandle to) {
  if (has_nul(from)) return EINVAL;
  std::string names;
  // listxattr and getxattr follow links on `from`, while the attributes are set through the open
  // handle.
  const int list_error = read_sized(&names, [&](char* buffer, std::size_t size) {
    return ::listxattr(from.c_str(), buffer, size);
  });
  if (list_error == ENOTSUP) return 0;  // no extended attributes on this file system
  if (list_error != 0) return list_error;
  // The list is a sequence of NUL-terminated names.
  for (std::size_t begin = 0; begin < names.size();) {
    const std::string name(names.c_str() + begin);
    begin += name.size() + 1;
    std::string value;
    const int get_error = read_sized(&value, [&](char* buffer, std::size_t size) {
      return ::getxattr(from.c_str(), name.c_str(), buffer, size);
    });
    if (get_error == ENODATA) continue;  // removed since it was listed
    if (get_error != 0) return get_error;
    // Flag 0 creates the attribute or replaces one already on the target.
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  return 0;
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

int SystemFileSystem::make_directory(const std::string& path, std::uint32_t mode) {
  if (has_nul(path)) return EINVAL;
  return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int SystemFileSystem::sync_directory(const std::string& path) {
  if (has_nul(path)) return EINVAL;
  // fsync needs a descriptor, so the folder is opened read-only just to flush it. A close error is
  // not reported; the fsync result is.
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
    // readdir signals both the end and an error by null; resetting errno is the only way to tell
    // them apart, and both end the list here.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;  // the end, or an error that ends the list
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries->push_back({std::string(name), to_hint(entry->d_type)});
  }
  ::closedir(dir);
  // As the interface states, an error during enumeration still returns 0 with the entries read so
  // far.
  return 0;
}

FileSystem& system_file_system() {
  // A function-local static is built once, on first call, and C++ makes that initialisation
  // thread-safe.
  static SystemFileSystem file_system;
  return file_system;
}

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

bool process_is_running(std::uint64_t pid) {
  // 0 and ids beyond pid_t would address a process group or nothing at all.
  if (pid == 0 || pid > static_cast<std::uint64_t>(INT_MAX)) return false;
  // Signal 0 only checks the process: EPERM means it exists but belongs to another user, so only
  // ESRCH counts as not running.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace velora
