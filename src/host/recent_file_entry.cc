/*
 * Picks, from a command's name and JSON arguments, the path a finished call adds to the recent
 * list. It also judges, from a save's JSON answer, whether that save really wrote the file.
 */
#include "host/recent_file_entry.h"

namespace velora {
namespace {

std::optional<std::string> path_argument(const nlohmann::json& args) {
  const auto path = args.find("path");
  if (path == args.end() || !path->is_string()) return std::nullopt;
  return path->get<std::string>();
}

// Only a boolean true counts: false, a string such as "yes" or a missing key leave the read off
// the list.
bool asks_to_be_recent(const nlohmann::json& args) {
  const auto flag = args.find(kAddToRecentKey);
  return flag != args.end() && flag->is_boolean() && flag->get<bool>();
}

}  // namespace

std::optional<std::string> recent_file_entry(std::string_view command, const nlohmann::json& args) {
  // Arguments that are not an object, such as an array, name no path.
  if (!args.is_object()) return std::nullopt;
  if (command == "save_file" || (command == "read_file" && asks_to_be_recent(args))) return path_argument(args);
  return std::nullopt;
}

bool answer_touched_file(std::string_view command, std::string_view answer_json) {
  if (command != "save_file") return true;
  // Parsing without exceptions turns bad JSON into a discarded value, which is not an object, so
  // "not json" gives false.
  const nlohmann::json answer = nlohmann::json::parse(answer_json, nullptr, /*allow_exceptions=*/false);
  if (!answer.is_object()) return false;
  const auto status = answer.find("status");
  return status != answer.end() && *status == "saved";
}

}  // namespace velora
