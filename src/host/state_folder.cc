/*
 * Reads, writes, removes and lists small records under root_. Each name passes check_name, which
 * accepts only session.json or recovery/<id>.json with a restricted id, before a path is joined,
 * so no name reaches outside root_. Writes make the folders first and set them to 0700; a record
 * that cannot be stat'ed reads as nothing, and listing keeps only record-shaped names.
 */
#include "host/state_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "host/app_identity.h"
#include "host/file_commands.h"
#include "host/file_system.h"
#include "host/path_text.h"
#include "host/whole_file_read.h"

namespace velora {
namespace {

constexpr std::string_view kRecoveryFolder = "recovery";
constexpr std::string_view kSessionRecord = "session.json";
constexpr std::string_view kRecordSuffix = ".json";
constexpr std::size_t kMaxIdLength = 64;

// ASCII letters, digits, underscore and hyphen: no dot or slash, so an id can never form .. or a
// subfolder.
bool is_id_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A record's file name inside its folder: an id and ".json".
bool is_record_file_name(std::string_view name) {
  if (!name.ends_with(kRecordSuffix)) return false;
  const std::string_view id = name.substr(0, name.size() - kRecordSuffix.size());
  // For "tab-1.json" the id is "tab-1"; ".json" alone leaves an empty id and is refused.
  return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), is_id_character);
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string default_state_folder() {
  // Relative values are to be ignored, as the base-directory rules say.
  std::string base(environment("XDG_STATE_HOME"));
  // An unset, empty or relative XDG_STATE_HOME falls back to HOME, giving for example
  // /home/writer/.local/state followed by the application id.
  if (!base.starts_with('/')) {
    const std::string_view home = environment("HOME");
    // Without a usable HOME either, the root is empty, and check_name and list then refuse every
    // call.
    if (!home.starts_with('/')) return {};
    base = path_join(home, ".local/state");
  }
  return path_join(base, kApplicationId);
}

bool is_state_record_name(std::string_view name) {
  if (name == kSessionRecord) return true;
  const std::string prefix = std::string(kRecoveryFolder) + "/";
  // For "recovery/a/b.json" the rest is "a/b.json", which holds a slash, and a slash is no id
  // character, so it fails.
  return name.starts_with(prefix) && is_record_file_name(name.substr(prefix.size()));
}

bool is_state_folder_name(std::string_view name) { return name == kRecoveryFolder; }

std::optional<HostError> StateFolder::check_name(std::string_view name) const {
  if (root_.empty()) return HostError::io("no state folder: neither XDG_STATE_HOME nor HOME is set");
  if (!is_state_record_name(name)) return HostError::io("not a state record name: " + std::string(name));
  return std::nullopt;
}

// The state folder and the record's own folder inside it, private to the
// user; the folders above the state folder are made with the usual mode.
std::optional<HostError> StateFolder::make_folders(std::string_view name) const {
  // session.json has no slash, so only root_ is made; recovery/x.json adds root_/recovery.
  std::vector<std::string> private_folders{root_};
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    private_folders.push_back(path_join(root_, name.substr(0, slash)));
  }
  std::error_code error;
  std::filesystem::create_directories(private_folders.back(), error);
  if (error) return HostError::from_errno(error.value());
  // Applied after creation, so folders that existed before are set to 0700 too.
  for (const std::string& folder : private_folders) ::chmod(folder.c_str(), 0700);
  return std::nullopt;
}

Result<std::optional<std::string>> StateFolder::read(FileSystem& fs, std::string_view name) const {
  if (auto error = check_name(name)) return *error;
  const std::string path = path_join(root_, name);
  FileStatus status;
  // Any stat failure reads as a missing record, not an error.
  if (fs.stat(path, &status) != 0) return std::optional<std::string>();
  // Read as documents are: something put there that is not a regular file
  // is refused at once, never waited on.
  auto bytes = read_whole_regular_file(fs, path);
  if (!bytes.ok()) return bytes.error();
  return std::optional<std::string>(std::move(bytes.value()));
}

std::optional<HostError> StateFolder::write(FileSystem& fs, std::string_view name, std::string_view content) const {
  if (auto error = check_name(name)) return error;
  if (auto error = make_folders(name)) return error;
  return write_file(fs, path_join(root_, name), content);
}

std::optional<HostError> StateFolder::remove(FileSystem& fs, std::string_view name) const {
  if (auto error = check_name(name)) return error;
  const int error = fs.remove(path_join(root_, name));
  if (error != 0 && error != ENOENT) return HostError::from_errno(error);
  return std::nullopt;
}

Result<std::vector<std::string>> StateFolder::list(FileSystem& fs, std::string_view folder) const {
  if (root_.empty()) return HostError::io("no state folder: neither XDG_STATE_HOME nor HOME is set");
  if (!is_state_folder_name(folder)) return HostError::io("not a state folder name: " + std::string(folder));
  std::vector<DirectoryEntry> entries;
  std::vector<std::string> names;
  // A folder that was never made holds no records.
  if (fs.read_directory(path_join(root_, folder), &entries) != 0) return names;
  for (const DirectoryEntry& entry : entries) {
    // Prefixed with the folder, so each name is in the form read and remove accept.
    if (is_record_file_name(entry.name)) names.push_back(std::string(folder) + "/" + entry.name);
  }
  // Directory order is not defined, so sorting makes tab-1 come before tab-2 however they were
  // made.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velora
