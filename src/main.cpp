// Velora MD: one window showing the compiled-in page, with the host commands
// behind it. No command-line option is parsed; the arguments go to the
// router, which reads the start-up file from them when the page asks.
#include <exception>
#include <string>
#include <vector>

#include "host/command_router.h"
#include "host/developer_log.h"
#include "host/platform_shell.h"

namespace {

int report_failure(const std::string& reason) {
  velora::write_log_line("error while running Velora MD: " + reason);
  return 1;
}

int run(int argc, char** argv) {
  velora::CommandRouter router(velora::ProcessArguments{std::vector<std::string>(argv, argv + argc)});
  auto shell = velora::create_platform_shell(router);
  if (!shell.ok()) {
    velora::write_log_line(
        "Velora MD needs a graphical display, and none could be opened (is DISPLAY or WAYLAND_DISPLAY set?).");
    return 1;
  }
  const std::string error = shell.value()->run();
  return error.empty() ? 0 : report_failure(error);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    return report_failure(failure.what());
  }
}
