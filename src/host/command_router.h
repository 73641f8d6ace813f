// The host's command contract: the host commands, dispatched by name with
// the JSON record of named arguments the page sent. The four original ones
// (read_file, write_file, list_workspace, take_startup_open_path) keep their
// answers; the others keep the user's work safe: file stamps, saves that
// check them, and records in the per-user state folder.
#pragma once

#include <atomic>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_answer.h"
#include "host/result.h"
#include "host/state_folder.h"

namespace velora {

class FileSystem;

// One call's answer: compact JSON, or the plain error text the page receives
// as the rejection reason.
using CommandResult = Result<std::string, std::string>;

// What the router needs from the process: its command-line arguments
// (argv[0] included), read only by "take_startup_open_path".
struct ProcessArguments {
  std::vector<std::string> argv;
};

class CommandRouter {
 public:
  // The real file system and the process-wide start-up latch.
  explicit CommandRouter(ProcessArguments arguments);
  // For tests: another file system, latch and state folder (the first two
  // must outlive the router).
  CommandRouter(ProcessArguments arguments, FileSystem& file_system, std::atomic<bool>& startup_path_taken,
                std::string state_folder = default_state_folder());

  // Runs one host command (host_commands.h names them). `args_json` is the JSON text of the argument
  // record. An unknown command, an argument record that is not an object, or
  // a required argument that is missing or not a string is refused before
  // any command code runs. "take_startup_open_path" takes no arguments and
  // ignores whatever it is given (even text that is not JSON). Never throws.
  CommandResult dispatch(std::string_view command, std::string_view args_json) noexcept;
  // The same with the argument record already parsed (the bridge parses each
  // message once); `args` must be an object, except for
  // "take_startup_open_path", which ignores it. Safe to call from several
  // threads at once.
  CommandResult dispatch_parsed(std::string_view command, const nlohmann::json& args) noexcept;
  // dispatch_parsed's answer before it is made one JSON text: a file's
  // content read by "read_file" stays apart as the answer's long text.
  AnswerResult answer_parsed(std::string_view command, const nlohmann::json& args) noexcept;

 private:
  CommandResult run_checked(std::string_view command, const nlohmann::json& args);
  AnswerResult read_file_command(const nlohmann::json& args);
  CommandResult run_state_command(std::string_view command, const nlohmann::json& args);

  ProcessArguments arguments_;
  FileSystem* file_system_;
  std::atomic<bool>* startup_path_taken_;
  StateFolder state_folder_;
};

}  // namespace velora
