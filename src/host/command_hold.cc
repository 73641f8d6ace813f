/*
 * Builds a hook, taken from the environment, that a dispatcher runs before each host command. When
 * the call's `path` or `rootPath` equals the named path and that path's ".hold" file exists, the
 * calling thread polls until the file is gone. It logs the hold and the release.
 */
#include "host/command_hold.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/developer_log.h"

namespace velora {
namespace {

bool names_path(const HostCall& call, const std::string& path) {
  for (const char* key : {"path", "rootPath"}) {
    const auto value = call.args.find(key);
    // Only string values compare, byte for byte, so a number or a differently spelled path never
    // matches.
    if (value != call.args.end() && value->is_string() && value->get_ref<const std::string&>() == path) return true;
  }
  return false;
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

CommandDispatcher::BeforeRun command_hold_from_environment(bool automated) {
  const char* held = std::getenv(std::string(kHoldPathVariable).c_str());
  if (!automated || held == nullptr || *held == '\0') return nullptr;
  // The hook keeps its own copy of the path, so later changes to the environment do not reach it.
  // The hold file is looked for anew on each call.
  return [path = std::string(held)](const HostCall& call) {
    if (!names_path(call, path)) return;
    const std::string gate = path + ".hold";
    if (!exists(gate)) return;
    write_log_line("host", "holding " + call.command + " of " + path + " until " + gate + " is removed");
    while (exists(gate)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    write_log_line("host", "released " + call.command + " of " + path);
  };
}

}  // namespace velora
