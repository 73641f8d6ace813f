// Velora MD: one window showing the compiled-in page, with the host commands
// behind it. The command line names files to open (relative ones are made
// absolute here, so the page only ever sees absolute paths) or asks for the
// help or the version.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/command_router.h"
#include "host/developer_log.h"
#include "host/platform_shell.h"
#include "host/start_marks.h"

namespace {

int report_failure(const std::string& reason) {
  velora::write_log_line("error while running Velora MD: " + reason);
  return 1;
}

std::string working_folder() {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  // A removed working folder leaves relative paths nothing to mean.
  return error ? "/" : folder.string();
}

int run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const std::string program = argc > 0 ? arguments[0] : "velora-md";
  // A WebDriver (the end-to-end tests) starts the program with this variable
  // set and adds an option of its own.
  const bool driven = std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  const velora::CommandLine line = velora::read_command_line(arguments, working_folder(), driven);
  switch (line.action) {
    case velora::CommandLineAction::kPrintHelp:
      std::cout << velora::help_text(program);
      return 0;
    case velora::CommandLineAction::kPrintVersion:
      std::cout << velora::version_text();
      return 0;
    case velora::CommandLineAction::kUsageError:
      std::cerr << velora::usage_error_text(program, line.unknown_option);
      return 2;
    case velora::CommandLineAction::kRun:
      break;
  }
  std::vector<std::string> router_argv{program};
  router_argv.insert(router_argv.end(), line.paths.begin(), line.paths.end());
  velora::CommandRouter router(velora::ProcessArguments{std::move(router_argv)});
  auto shell = velora::create_platform_shell(router, line.paths);
  if (!shell.ok()) {
    if (shell.error() == velora::ShellStartFailure::kHandedToRunningInstance) return 0;
    velora::write_log_line(
        "Velora MD needs a graphical display, and none could be opened (is DISPLAY or WAYLAND_DISPLAY set?).");
    return 1;
  }
  const std::string error = shell.value()->run();
  return error.empty() ? 0 : report_failure(error);
}

}  // namespace

int main(int argc, char** argv) {
  velora::mark_start("main");
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    return report_failure(failure.what());
  }
}
