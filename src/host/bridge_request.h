// The one message shape the page posts to the host: `{command, args}`. This
// decides where a message goes before any command code sees it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace velora {

enum class BridgeRoute {
  kHostCommand,  // one of the four host commands, for CommandRouter
  kOpenDialog,   // "plugin:dialog|open"
  kSaveDialog,   // "plugin:dialog|save"
  kWatchFiles,   // "watch_files": the window's own file watcher, on the main thread
  kSearchWorkspace,  // "search_workspace": the window's search session, on the main thread
  kCancelSearch,     // "cancel_search": the same
  kRefused,      // anything else, or a malformed message
};

struct BridgeRequest {
  BridgeRoute route = BridgeRoute::kRefused;
  std::string command;
  // The argument record, parsed once here and handed on as it is; an empty
  // object when the message has none.
  nlohmann::json args = nlohmann::json::object();
  // The error text the page receives when the route is kRefused.
  std::string refusal;
};

inline constexpr std::string_view kOpenDialogCommand = "plugin:dialog|open";
inline constexpr std::string_view kSaveDialogCommand = "plugin:dialog|save";
inline constexpr std::string_view kWatchFilesCommand = "watch_files";
inline constexpr std::string_view kSearchWorkspaceCommand = "search_workspace";
inline constexpr std::string_view kCancelSearchCommand = "cancel_search";

// `message_json` is the JSON text of the posted value. Never throws.
BridgeRequest classify_bridge_message(std::string_view message_json) noexcept;

}  // namespace velora
