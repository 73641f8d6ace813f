// How the program gets its window shell. The one definition comes from the
// platform back end linked into the program (src/host/gtk on Linux).
#pragma once

#include <memory>

#include "host/app_shell.h"
#include "host/result.h"

namespace velora {

// Why a shell could not start.
enum class ShellStartFailure { kNoDisplay };

// The shell, or kNoDisplay when no graphical display could be opened.
Result<std::unique_ptr<AppShell>, ShellStartFailure> create_platform_shell(CommandRouter& router);

}  // namespace velora
