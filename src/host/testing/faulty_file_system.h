// A file system for tests: the real disk, with one chosen step failing.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace velora::testing {

// The real disk, with one chosen step failing with a chosen errno; records
// the temporary paths it is asked to open. The steps of an overwrite in place
// are told apart by the handle they act on: the backup's or the file's.
class FaultyFileSystem : public SystemFileSystem {
 public:
  enum class Step {
    None, Open, SetPermissions, Write, Sync, Close, Rename, SyncDirectory, Read,
    ChangeOwner, CopyAttributes,  // giving the temporary file the destination's identity
    OverwriteOpen, BackupCreate, BackupWrite, BackupSync, Truncate, OverwriteWrite, OverwriteSync,
    BackupRemove,
  };

  explicit FaultyFileSystem(Step failing = Step::None, int error = EIO) : failing_(failing), error_(error) {}

  std::vector<std::string> opened;

  int read_to_end(FileHandle handle, std::string* bytes) override {
    return failing_ == Step::Read ? error_ : SystemFileSystem::read_to_end(handle, bytes);
  }
  int read_up_to(FileHandle handle, std::size_t limit, std::string* bytes) override {
    return failing_ == Step::Read ? error_ : SystemFileSystem::read_up_to(handle, limit, bytes);
  }
  int open_for_write(const std::string& path, FileHandle* handle) override {
    opened.push_back(path);
    return failing_ == Step::Open ? error_ : SystemFileSystem::open_for_write(path, handle);
  }
  int create_new(const std::string& path, FileHandle* handle) override {
    if (failing_ == Step::BackupCreate) return error_;
    const int error = SystemFileSystem::create_new(path, handle);
    if (error == 0) backup_ = *handle;
    return error;
  }
  int open_for_overwrite(const std::string& path, FileHandle* handle) override {
    if (failing_ == Step::OverwriteOpen) return error_;
    const int error = SystemFileSystem::open_for_overwrite(path, handle);
    if (error == 0) overwritten_ = *handle;
    return error;
  }
  int set_permissions(FileHandle handle, std::uint32_t mode) override {
    return failing_ == Step::SetPermissions ? error_ : SystemFileSystem::set_permissions(handle, mode);
  }
  int change_owner(FileHandle handle, std::uint32_t owner, std::uint32_t group) override {
    return failing_ == Step::ChangeOwner ? error_ : SystemFileSystem::change_owner(handle, owner, group);
  }
  int copy_attributes(const std::string& from, FileHandle to) override {
    return failing_ == Step::CopyAttributes ? error_ : SystemFileSystem::copy_attributes(from, to);
  }
  int write_all(FileHandle handle, std::string_view bytes) override {
    if (!fails(Step::Write, Step::BackupWrite, Step::OverwriteWrite, handle)) {
      return SystemFileSystem::write_all(handle, bytes);
    }
    SystemFileSystem::write_all(handle, bytes.substr(0, bytes.size() / 2));  // a partial write
    return error_;
  }
  int truncate(FileHandle handle, std::uint64_t size) override {
    return failing_ == Step::Truncate ? error_ : SystemFileSystem::truncate(handle, size);
  }
  int sync(FileHandle handle) override {
    return fails(Step::Sync, Step::BackupSync, Step::OverwriteSync, handle) ? error_ : SystemFileSystem::sync(handle);
  }
  int close(FileHandle handle) override {
    const int error = SystemFileSystem::close(handle);
    return failing_ == Step::Close ? error_ : error;
  }
  int rename(const std::string& from, const std::string& to) override {
    return failing_ == Step::Rename ? error_ : SystemFileSystem::rename(from, to);
  }
  int remove(const std::string& path) override {
    const bool backup = path.find(".bak.") != std::string::npos;
    return failing_ == Step::BackupRemove && backup ? error_ : SystemFileSystem::remove(path);
  }
  int sync_directory(const std::string& path) override {
    return failing_ == Step::SyncDirectory ? error_ : SystemFileSystem::sync_directory(path);
  }

 private:
  // Whether the step on `handle` fails: `any` on every handle, the other two
  // on the backup's or the overwritten file's only.
  bool fails(Step any, Step on_backup, Step on_overwritten, FileHandle handle) const {
    return failing_ == any || (failing_ == on_backup && handle == backup_) ||
           (failing_ == on_overwritten && handle == overwritten_);
  }

  Step failing_;
  int error_;
  FileHandle backup_ = -1;
  FileHandle overwritten_ = -1;
};

}  // namespace velora::testing
