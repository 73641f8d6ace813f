// How the program gets its window shell. The one definition comes from the
// platform back end linked into the program (src/host/gtk on Linux).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/app_shell.h"
#include "host/result.h"

namespace velora {

// Why this process shows no window: no graphical display could be opened, or
// the program already runs and was handed the files (not an error).
enum class ShellStartFailure { kNoDisplay, kHandedToRunningInstance };

// The shell, or why there is none. `open_paths`: the absolute paths named on
// the command line; the router's start-up file is among them.
Result<std::unique_ptr<AppShell>, ShellStartFailure> create_platform_shell(CommandRouter& router,
                                                                           const std::vector<std::string>& open_paths);

}  // namespace velora
