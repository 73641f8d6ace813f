// The per-user state folder ($XDG_STATE_HOME/io.veloramd.VeloraMD): what
// must outlive a crash or a restart, namely the unsaved text of open tabs
// ("recovery/<id>.json") and the last session ("session.json"). The page
// names records; the host checks each name against that short list of
// shapes, so nothing is ever read or written outside the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_error.h"
#include "host/result.h"

namespace velora {

class FileSystem;

// The folder from the environment: $XDG_STATE_HOME, else $HOME/.local/state,
// joined with the application id. Empty when neither variable is usable.
std::string default_state_folder();

// "session.json" or "recovery/" + 1 to 64 of [A-Za-z0-9_-] + ".json".
bool is_state_record_name(std::string_view name);
// The folders `list_state_records` lists: "recovery".
bool is_state_folder_name(std::string_view name);

class StateFolder {
 public:
  explicit StateFolder(std::string root) : root_(std::move(root)) {}

  // The record's text, or nothing when it does not exist.
  Result<std::optional<std::string>> read(FileSystem& fs, std::string_view name) const;
  // Written through the same safe path as a document; folders are created
  // (owner-only) when missing.
  std::optional<HostError> write(FileSystem& fs, std::string_view name, std::string_view content) const;
  // Removing a record that is not there is not an error.
  std::optional<HostError> remove(FileSystem& fs, std::string_view name) const;
  // The record names in `folder`, e.g. "recovery/tab-1.json", sorted.
  Result<std::vector<std::string>> list(FileSystem& fs, std::string_view folder) const;

  const std::string& root() const { return root_; }

 private:
  std::optional<HostError> check_name(std::string_view name) const;
  std::optional<HostError> make_folders(std::string_view name) const;

  std::string root_;
};

}  // namespace velora
