// Which host commands put a file on the desktop's recent list once they have
// succeeded: a save ("save_file") and the reading of a document the user
// opens ("read_file" with `addToRecent`). Other reads (the suggestion lists'
// scan of a folder's files) must not flood the list.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace velora {

inline constexpr std::string_view kAddToRecentKey = "addToRecent";

// The path `command` with `args` would add once it has succeeded; none
// when the call does not count.
std::optional<std::string> recent_file_entry(std::string_view command, const nlohmann::json& args);

// Whether the successful answer of `command` really read or wrote the file:
// a save that answered "changed-on-disk" or "unmappable" wrote nothing.
bool answer_touched_file(std::string_view command, std::string_view answer_json);

}  // namespace velora
