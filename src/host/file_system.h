// The file-system seam: every file operation the host commands make goes
// through a FileSystem, so a test can make any one operation fail and check
// that the user's file survives it. Operations answer an errno value, 0 on
// success; they never throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

// Link only from `link_status`, which does not follow links.
enum class FileType { Regular, Directory, Link, Other };

struct FileStatus {
  FileType type = FileType::Other;
  std::uint32_t mode = 0;  // permission bits (st_mode & 07777)
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t links = 0;  // the number of names (hard links) the file has
  std::uint32_t owner = 0;  // user id
  std::uint32_t group = 0;  // group id
  std::int64_t modified_ns = 0;  // last modification, nanoseconds since the epoch
};

// `change_owner`'s value for an id that stays as it is.
inline constexpr std::uint32_t kKeepId = static_cast<std::uint32_t>(-1);

// What the enumeration already knows about an entry's type, without
// following links. Unknown (a link, or a file system that does not say)
// means the caller has to ask `stat`.
enum class EntryHint { Regular, Directory, Other, Unknown };

struct DirectoryEntry {
  std::string name;  // raw bytes; "." and ".." are never listed
  EntryHint hint = EntryHint::Unknown;
};

using FileHandle = int;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Metadata, following links.
  virtual int stat(const std::string& path, FileStatus* status) = 0;
  // Metadata of `path` itself: a link is reported as FileType::Link.
  virtual int link_status(const std::string& path, FileStatus* status) = 0;
  // The text a symbolic link holds, as stored (relative or absolute).
  virtual int read_link(const std::string& path, std::string* target) = 0;
  // The absolute path with every link, "." and ".." resolved.
  virtual int real_path(const std::string& path, std::string* resolved) = 0;
  // Whether this process may write the file, judged with its effective user
  // and groups (ACLs included); EACCES when it may not.
  virtual int check_write_access(const std::string& path) = 0;
  // The longest file name the folder accepts, in bytes.
  virtual std::size_t max_name_length(const std::string& folder) = 0;

  // Opens `path` for reading without waiting: a FIFO with no writer or a
  // device opens at once, so the caller can look at `status` and refuse it.
  // Blocking reads are restored on the handle before it is returned.
  virtual int open_for_read(const std::string& path, FileHandle* handle) = 0;
  // Metadata of an open file.
  virtual int status(FileHandle handle, FileStatus* status) = 0;
  // Everything from the current position to the end.
  virtual int read_to_end(FileHandle handle, std::string* bytes) = 0;
  // At most `limit` bytes from the current position; fewer only at the end.
  virtual int read_up_to(FileHandle handle, std::size_t limit, std::string* bytes) = 0;

  // Opens `path` for writing, creating it or truncating it; never follows a
  // link at `path` (O_NOFOLLOW) and is not inherited by child processes.
  virtual int open_for_write(const std::string& path, FileHandle* handle) = 0;
  // Creates `path` for writing; fails when anything, a link included, is
  // already there.
  virtual int create_new(const std::string& path, FileHandle* handle) = 0;
  // Opens an existing file for writing, keeping its content and its inode
  // (for an overwrite in place); never follows a link at `path`.
  virtual int open_for_overwrite(const std::string& path, FileHandle* handle) = 0;
  virtual int write_all(FileHandle handle, std::string_view bytes) = 0;
  virtual int truncate(FileHandle handle, std::uint64_t size) = 0;
  virtual int set_permissions(FileHandle handle, std::uint32_t mode) = 0;
  // Gives the open file this owner and group; kKeepId leaves one unchanged.
  virtual int change_owner(FileHandle handle, std::uint32_t owner, std::uint32_t group) = 0;
  // Copies every extended attribute of `from` (ACLs are some of them) to the
  // open file. A file system without extended attributes has none to copy.
  virtual int copy_attributes(const std::string& from, FileHandle to) = 0;
  // Flushes to the device and waits for the flush.
  virtual int sync(FileHandle handle) = 0;
  // Always releases the handle, also when it reports an error.
  virtual int close(FileHandle handle) = 0;
  // Replaces an existing file at `to`.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  // Makes one folder with these permission bits (less the umask); EEXIST
  // when anything is already there.
  virtual int make_directory(const std::string& path, std::uint32_t mode) = 0;
  // Flushes a folder's entries (after a rename into it) to the device.
  virtual int sync_directory(const std::string& path) = 0;
  // The folder's entries in the order the system delivers them. Fails only
  // when the enumeration cannot be started; an error during it ends the list.
  virtual int read_directory(const std::string& path, std::vector<DirectoryEntry>* entries) = 0;
};

// The operating system's file services (POSIX). Not final: a test derives
// from it to fail one step and let the rest reach the real disk.
class SystemFileSystem : public FileSystem {
 public:
  int stat(const std::string& path, FileStatus* status) override;
  int link_status(const std::string& path, FileStatus* status) override;
  int read_link(const std::string& path, std::string* target) override;
  int real_path(const std::string& path, std::string* resolved) override;
  int check_write_access(const std::string& path) override;
  std::size_t max_name_length(const std::string& folder) override;
  int open_for_read(const std::string& path, FileHandle* handle) override;
  int status(FileHandle handle, FileStatus* status) override;
  int read_to_end(FileHandle handle, std::string* bytes) override;
  int read_up_to(FileHandle handle, std::size_t limit, std::string* bytes) override;
  int open_for_write(const std::string& path, FileHandle* handle) override;
  int create_new(const std::string& path, FileHandle* handle) override;
  int open_for_overwrite(const std::string& path, FileHandle* handle) override;
  int write_all(FileHandle handle, std::string_view bytes) override;
  int truncate(FileHandle handle, std::uint64_t size) override;
  int set_permissions(FileHandle handle, std::uint32_t mode) override;
  int change_owner(FileHandle handle, std::uint32_t owner, std::uint32_t group) override;
  int copy_attributes(const std::string& from, FileHandle to) override;
  int sync(FileHandle handle) override;
  int close(FileHandle handle) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int make_directory(const std::string& path, std::uint32_t mode) override;
  int sync_directory(const std::string& path) override;
  int read_directory(const std::string& path, std::vector<DirectoryEntry>* entries) override;
};

// The process-wide SystemFileSystem the router uses by default.
FileSystem& system_file_system();

// The process id, as used in temporary file names.
std::uint64_t current_process_id();

// False only when no process with this id runs (kill(pid, 0) says ESRCH):
// a process of another user counts as running.
bool process_is_running(std::uint64_t pid);

}  // namespace velora
