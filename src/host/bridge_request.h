// The one message shape the page posts to the host: `{command, args}`. This
// decides where a message goes before any command code sees it.
#pragma once

#include <string>
#include <string_view>

namespace velora {

enum class BridgeRoute {
  kHostCommand,  // one of the four host commands, for CommandRouter
  kOpenDialog,   // "plugin:dialog|open"
  kSaveDialog,   // "plugin:dialog|save"
  kRefused,      // anything else, or a malformed message
};

struct BridgeRequest {
  BridgeRoute route = BridgeRoute::kRefused;
  std::string command;
  // Compact JSON text of the argument record (an object); "{}" when absent.
  std::string args_json;
  // The error text the page receives when the route is kRefused.
  std::string refusal;
};

inline constexpr std::string_view kOpenDialogCommand = "plugin:dialog|open";
inline constexpr std::string_view kSaveDialogCommand = "plugin:dialog|save";

// `message_json` is the JSON text of the posted value. Never throws.
BridgeRequest classify_bridge_message(std::string_view message_json) noexcept;

}  // namespace velora
