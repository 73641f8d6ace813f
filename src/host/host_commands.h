// The host commands: the one table of the command names the host answers
// itself (everything else on the bridge is a dialog, the file watch or
// refused), with the order each command's calls must keep.
#pragma once

#include <string_view>

namespace velora {

// Which calls of a command must run one after another, in the order they
// came: a later save must never land before an earlier one.
enum class CallOrder {
  kFree,         // may run beside anything
  kPerPath,      // one after another per file ("path")
  kPerStateName  // one after another per state record ("name")
};

struct HostCommand {
  std::string_view name;
  CallOrder order;
};

// The command named `name` (case-sensitive), or nullptr when the host has no
// such command.
const HostCommand* find_host_command(std::string_view name);

inline bool is_host_command(std::string_view name) { return find_host_command(name) != nullptr; }

}  // namespace velora
