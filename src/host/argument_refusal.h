// The text a call gets when one of its arguments is missing or of the wrong
// kind: the same wording for every command.
#pragma once

#include <string>
#include <string_view>

namespace velora {

inline std::string argument_refusal(std::string_view command, std::string_view key, std::string_view problem) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " +
         std::string(problem);
}

}  // namespace velora
