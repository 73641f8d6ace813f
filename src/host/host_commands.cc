#include "host/host_commands.h"

#include <algorithm>
#include <iterator>

namespace velora {
namespace {

// A reading call is ordered too: a read that came after a save must see it.
constexpr HostCommand kHostCommands[] = {
    {"read_file", CallOrder::kPerPath},
    {"read_frontmatter", CallOrder::kPerPath},
    {"write_file", CallOrder::kPerPath},
    {"save_file", CallOrder::kPerPath},
    {"file_stamp", CallOrder::kFree},
    {"list_workspace", CallOrder::kFree},
    {"take_startup_open_path", CallOrder::kFree},
    {"read_state", CallOrder::kPerStateName},
    {"write_state", CallOrder::kPerStateName},
    {"remove_state", CallOrder::kPerStateName},
    {"list_state", CallOrder::kFree},
    // Each paste claims its own file name exclusively.
    {"save_pasted_image", CallOrder::kFree},
    // Only reads the font catalogue.
    {"list_installed_fonts", CallOrder::kFree},
};

}  // namespace

const HostCommand* find_host_command(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kHostCommands), std::end(kHostCommands), [&](const HostCommand& c) { return c.name == name; });
  return found == std::end(kHostCommands) ? nullptr : &*found;
}

}  // namespace velora
