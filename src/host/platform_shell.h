// How the program gets its window shell. The one definition comes from the
// platform back end linked into the program (src/host/gtk on Linux).
#pragma once

#include <memory>
#include <string>

#include "host/app_shell.h"

namespace velora {

struct PlatformShellStart {
  std::unique_ptr<AppShell> shell;  // null when the start failed
  bool no_display = false;          // no graphical display could be opened
  std::string error;                // otherwise, why the start failed
};

PlatformShellStart create_platform_shell(CommandRouter& router);

}  // namespace velora
