// The file-system seam: every file operation the host commands make goes
// through a FileSystem, so a test can inject a fault at any step (the habit of
// ninja's disk_interface.h). Operations answer an errno value, 0 on success;
// they never throw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

enum class FileType { Regular, Directory, Other };

struct FileStatus {
  FileType type = FileType::Other;
  std::uint32_t mode = 0;  // permission bits (st_mode & 07777)
  std::uint64_t size = 0;
};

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
  // The whole file as bytes (open, read to the end, close).
  virtual int read_whole_file(const std::string& path, std::string* bytes) = 0;
  // Opens `path` for writing, creating it or truncating it; never follows a
  // link at `path` (O_NOFOLLOW) and is not inherited by child processes.
  virtual int open_for_write(const std::string& path, FileHandle* handle) = 0;
  virtual int write_all(FileHandle handle, std::string_view bytes) = 0;
  virtual int set_permissions(FileHandle handle, std::uint32_t mode) = 0;
  // Flushes to the device and waits for the flush.
  virtual int sync(FileHandle handle) = 0;
  // Always releases the handle, also when it reports an error.
  virtual int close(FileHandle handle) = 0;
  // Replaces an existing file at `to`.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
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
  int read_whole_file(const std::string& path, std::string* bytes) override;
  int open_for_write(const std::string& path, FileHandle* handle) override;
  int write_all(FileHandle handle, std::string_view bytes) override;
  int set_permissions(FileHandle handle, std::uint32_t mode) override;
  int sync(FileHandle handle) override;
  int close(FileHandle handle) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int sync_directory(const std::string& path) override;
  int read_directory(const std::string& path, std::vector<DirectoryEntry>* entries) override;
};

// The process-wide SystemFileSystem the router uses by default.
FileSystem& system_file_system();

// The process id, as used in temporary file names.
std::uint64_t current_process_id();

}  // namespace velora
