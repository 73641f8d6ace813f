// A hold on one host command, for the end-to-end tests only: they show that
// the window keeps answering while a command is still running. Active only in
// a program started by a WebDriver (the back end tells) whose environment
// names a path in VELORA_E2E_HOLD_PATH: a command naming exactly that path (as
// `path` or `rootPath`) then waits on its worker thread, before it runs, for
// as long as a file of the same name with ".hold" added exists.
#pragma once

#include <string_view>

#include "host/command_dispatcher.h"

namespace velora {

inline constexpr std::string_view kHoldPathVariable = "VELORA_E2E_HOLD_PATH";

// The hook for CommandDispatcher, or none (always when not `automated`).
CommandDispatcher::BeforeRun command_hold_from_environment(bool automated);

}  // namespace velora
