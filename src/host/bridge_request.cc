/*
 * Turns the JSON text the page posts into a BridgeRequest. It parses the text without exceptions
 * and checks that it is an object with a string command and, optionally, an object args. It then
 * picks a route from the command name. Every failure becomes a kRefused request carrying the text
 * the page receives, and classify_bridge_message wraps the work so it never throws.
 */
#include "host/bridge_request.h"

#include <nlohmann/json.hpp>

#include "host/host_commands.h"

namespace velora {
namespace {

using nlohmann::json;

BridgeRequest refused(std::string command, std::string text) {
  BridgeRequest request;
  request.route = BridgeRoute::kRefused;
  request.command = std::move(command);
  request.refusal = std::move(text);
  return request;
}

BridgeRoute route_for(std::string_view command) {
  if (is_host_command(command)) return BridgeRoute::kHostCommand;
  if (command == kOpenDialogCommand) return BridgeRoute::kOpenDialog;
  if (command == kSaveDialogCommand) return BridgeRoute::kSaveDialog;
  if (command == kWatchFilesCommand) return BridgeRoute::kWatchFiles;
  if (command == kSearchWorkspaceCommand) return BridgeRoute::kSearchWorkspace;
  if (command == kCancelSearchCommand) return BridgeRoute::kCancelSearch;
  return BridgeRoute::kRefused;
}

BridgeRequest classify(std::string_view message_json) {
  // Without exceptions, text that cannot be parsed yields a discarded value, which is not an
  // object and so is refused.
  json message = json::parse(message_json, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) return refused("", "malformed bridge message: not an object");

  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) {
    return refused("", "malformed bridge message: command is not a string");
  }
  std::string name = command->get<std::string>();

  auto args = message.find("args");
  // A null args counts as absent, which leaves the request's default empty object in place.
  const bool has_args = args != message.end() && !args->is_null();
  if (has_args && !args->is_object()) {
    return refused(std::move(name), "malformed bridge message: args is not an object");
  }

  const BridgeRoute route = route_for(name);
  if (route == BridgeRoute::kRefused) {
    // name is copied, not moved, because the refusal text is built from it in the same call.
    return refused(name, "command not allowed: " + name);
  }

  BridgeRequest request;
  request.route = route;
  request.command = std::move(name);
  // Moved, not copied: a save's argument record holds the whole document.
  if (has_args) request.args = std::move(*args);
  return request;
}

}  // namespace

BridgeRequest classify_bridge_message(std::string_view message_json) noexcept {
  try {
    return classify(message_json);
  } catch (const std::exception&) {
    // Only allocation can fail here; refusing is the safe answer.
    return refused("", "malformed bridge message");
  }
}

}  // namespace velora
