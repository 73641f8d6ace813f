/*
 * Routes one host command by its name to the file, state, image and font code, and turns each
 * outcome into compact JSON or a plain error text. Each public entry runs inside `guarded`, so
 * exceptions become texts. `run_checked` refuses unknown names and non-object records before any
 * command code runs, then checks each required argument through `string_argument` or
 * `string_list_argument`. "read_file" has two answers: `answer_parsed` keeps its content apart for
 * the bridge, while `dispatch` joins it into one JSON text through `as_json`.
 */
#include "host/command_router.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <nlohmann/json.hpp>

#include "host/argument_refusal.h"
#include "host/file_commands.h"
#include "host/file_stamp.h"
#include "host/file_system.h"
#include "host/frontmatter_read.h"
#include "host/host_commands.h"
#include "host/installed_fonts.h"
#include "host/json_text.h"
#include "host/pasted_image.h"
#include "host/save_file.h"
#include "host/startup_path.h"
#include "host/utf8_decode.h"
#include "host/workspace_listing.h"

namespace velora {
namespace {

constexpr std::string_view kReadFile = "read_file";
constexpr std::string_view kReadFrontmatter = "read_frontmatter";
constexpr std::string_view kWriteFile = "write_file";
constexpr std::string_view kTakeStartupOpenPath = "take_startup_open_path";
constexpr std::string_view kSaveFile = "save_file";
constexpr std::string_view kFileStamp = "file_stamp";
constexpr std::string_view kReadState = "read_state";
constexpr std::string_view kWriteState = "write_state";
constexpr std::string_view kRemoveState = "remove_state";
constexpr std::string_view kListState = "list_state";
constexpr std::string_view kSavePastedImage = "save_pasted_image";
constexpr std::string_view kListInstalledFonts = "list_installed_fonts";

// These are the four names `run_state_command` handles; it relies on this set to treat the one
// left over as write_state.
bool is_state_command(std::string_view command) {
  return command == kReadState || command == kWriteState || command == kRemoveState || command == kListState;
}

// Without exceptions: a parse error gives a "discarded" value. The parser
// also refuses ill-formed UTF-8 and lone surrogate escapes, so every string
// taken from the record is well-formed UTF-8.
nlohmann::json parse_arguments(std::string_view args_json) {
  return nlohmann::json::parse(args_json, nullptr, /*allow_exceptions=*/false);
}

// The string argument `key`, or a refusal text in `refusal`.
const std::string* string_argument(const nlohmann::json& record, std::string_view command, const char* key,
                                   std::string& refusal) {
  const auto found = record.find(key);
  const char* problem = nullptr;
  if (found == record.end()) {
    problem = "missing required key";
  } else if (!found->is_string()) {
    problem = "expected a string";
  } else {
    // The pointer points into `record`, so it is valid only while the record lives. Callers use it
    // within the same command.
    return found->get_ptr<const std::string*>();
  }
  refusal = argument_refusal(command, key, problem);
  return nullptr;
}

// The list-of-strings argument `key`, or a refusal text in `refusal`.
std::optional<std::vector<std::string>> string_list_argument(const nlohmann::json& record, std::string_view command,
                                                             const char* key, std::string& refusal) {
  const auto found = record.find(key);
  if (found == record.end()) {
    refusal = argument_refusal(command, key, "missing required key");
    return std::nullopt;
  }
  const auto is_string = [](const nlohmann::json& item) { return item.is_string(); };
  // An empty array passes and gives an empty list; a single non-string item refuses the whole
  // list.
  if (!found->is_array() || !std::all_of(found->begin(), found->end(), is_string)) {
    refusal = argument_refusal(command, key, "expected a list of strings");
    return std::nullopt;
  }
  return found->get<std::vector<std::string>>();
}

// Every way a command can fail becomes an error text: a command never
// throws past the bridge.
template <typename Run>
auto guarded(Run run) noexcept -> decltype(run()) {
  // The result type is the lambda's, so each `failure(...)` below must convert to both
  // CommandResult and AnswerResult.
  try {
    return run();
  } catch (const std::bad_alloc&) {  // e.g. a file too large for memory
    return failure("io error: out of memory");
  } catch (const std::exception& error) {
    return failure("io error: " + std::string(error.what()));
  } catch (...) {
    return failure("io error: unexpected failure");
  }
}

AnswerResult as_answer(CommandResult result) {
  if (!result.ok()) return failure(result.error());
  // A successful command's JSON becomes an answer with no separate long text.
  return CommandAnswer{std::move(result.value()), std::nullopt};
}

CommandResult as_json(AnswerResult answer) {
  if (!answer.ok()) return failure(answer.error());
  // `joined_json` puts any long text back into the JSON, giving the single text `dispatch`
  // answers.
  return joined_json(std::move(answer.value()));
}

}  // namespace

CommandRouter::CommandRouter(ProcessArguments arguments)
    : CommandRouter(std::move(arguments), system_file_system(), startup_path_taken()) {}

CommandRouter::CommandRouter(ProcessArguments arguments, FileSystem& file_system,
                             std::atomic<bool>& startup_path_taken, std::string state_folder)
    : arguments_(std::move(arguments)),
      file_system_(&file_system),
      startup_path_taken_(&startup_path_taken),
      state_folder_(std::move(state_folder)) {}

CommandResult CommandRouter::dispatch(std::string_view command, std::string_view args_json) noexcept {
  return guarded([&]() -> CommandResult {
    // These calls skip parsing. An unknown name is refused by `run_checked` before the argument
    // text matters, and the start-up call ignores its arguments, so even text that is not JSON
    // reaches it.
    if (!is_host_command(command) || command == kTakeStartupOpenPath) {
      return run_checked(command, nlohmann::json::object());
    }
    const nlohmann::json args = parse_arguments(args_json);
    // A parse error is checked here because `run_checked` would report a discarded value only as
    // "expected a JSON object".
    if (args.is_discarded()) {
      return failure("invalid args for command `" + std::string(command) + "`: not valid JSON");
    }
    return run_checked(command, args);
  });
}

CommandResult CommandRouter::dispatch_parsed(std::string_view command, const nlohmann::json& args) noexcept {
  return guarded([&] { return run_checked(command, args); });
}

AnswerResult CommandRouter::answer_parsed(std::string_view command, const nlohmann::json& args) noexcept {
  return guarded([&]() -> AnswerResult {
    // Only an object record takes the split road. Any other record falls to `run_checked`, which
    // refuses it with the same text `dispatch` gives.
    if (command == kReadFile && args.is_object()) return read_file_command(args);
    return as_answer(run_checked(command, args));
  });
}

AnswerResult CommandRouter::read_file_command(const nlohmann::json& args) {
  std::string refusal;
  const std::string* path = string_argument(args, kReadFile, "path", refusal);
  if (path == nullptr) return failure(refusal);
  auto result = read_file(*file_system_, *path);
  if (!result.ok()) return failure(result.error().text());
  // The answer keeps the file's content as long text rather than inside the JSON.
  return read_file_answer(std::move(result.value()));
}

CommandResult CommandRouter::run_checked(std::string_view command, const nlohmann::json& args) {
  if (!is_host_command(command)) return failure("unknown command: " + utf8_lossy(command));

  if (command == kTakeStartupOpenPath) {
    // The latch behind `startup_path_taken_` lets only the first call answer the path; later calls
    // get "null".
    const auto path = take_startup_open_path(*file_system_, *startup_path_taken_, arguments_.argv);
    return CommandResult(path ? json_string(*path) : "null");
  }

  // Past this check, every command may look its keys up in `args`.
  if (!args.is_object()) {
    return failure("invalid args for command `" + std::string(command) + "`: expected a JSON object");
  }
  std::string refusal;

  if (command == kReadFile) return as_json(read_file_command(args));

  if (command == kReadFrontmatter) {
    const std::string* path = string_argument(args, command, "path", refusal);
    if (path == nullptr) return failure(refusal);
    auto block = read_frontmatter(*file_system_, *path);
    if (!block.ok()) return failure(block.error().text());
    return CommandResult(frontmatter_read_json(block.value()));
  }

  if (command == kSaveFile) {
    auto request = parse_save_request(args);
    if (!request.ok()) return failure(request.error());
    auto answer = save_file(*file_system_, request.value());
    if (!answer.ok()) return failure(answer.error().text());
    return CommandResult(std::move(answer.value()));
  }

  if (command == kFileStamp) {
    const std::string* path = string_argument(args, command, "path", refusal);
    if (path == nullptr) return failure(refusal);
    const auto stamp = file_stamp(*file_system_, *path);
    return CommandResult(stamp ? file_stamp_json(*stamp) : "null");
  }

  if (is_state_command(command)) return run_state_command(command, args);

  if (command == kSavePastedImage) {
    const std::string* document = string_argument(args, command, "documentPath", refusal);
    // `png` is looked up only when `documentPath` was found, so the refusal text names the first
    // missing key. A null `png` covers both failures.
    const std::string* png = document ? string_argument(args, command, "pngBase64", refusal) : nullptr;
    if (png == nullptr) return failure(refusal);
    // The image's file stem is made from the current time.
    auto saved = save_pasted_image(*file_system_, {*document, *png, pasted_image_stem(std::chrono::system_clock::now())});
    if (!saved.ok()) return failure(saved.error().text());
    return CommandResult("{\"relativePath\":" + json_string(saved.value()) + "}");
  }

  if (command == kListInstalledFonts) {
    const auto families = string_list_argument(args, command, "families", refusal);
    if (!families) return failure(refusal);
    auto installed = installed_font_families(*families);
    if (!installed.ok()) return failure(installed.error());
    // The installed families are answered as a JSON array of strings.
    return CommandResult(nlohmann::json(installed.value()).dump());
  }

  if (command == kWriteFile) {
    const std::string* path = string_argument(args, command, "path", refusal);
    const std::string* content = path ? string_argument(args, command, "content", refusal) : nullptr;
    if (content == nullptr) return failure(refusal);
    // `write_file` answers an optional error; none means the write succeeded, and the answer is
    // JSON null.
    if (const auto error = write_file(*file_system_, *path, *content)) {
      return failure(error->text());
    }
    return CommandResult("null");
  }

  // list_workspace
  const std::string* root_path = string_argument(args, command, "rootPath", refusal);
  // Any host command not matched above reaches here and is handled as list_workspace, so a new
  // command needs its own branch before this point.
  if (root_path == nullptr) return failure(refusal);
  auto result = list_workspace(*file_system_, *root_path);
  if (!result.ok()) return failure(result.error().text());
  return CommandResult(workspace_node_json(result.value()));
}

CommandResult CommandRouter::run_state_command(std::string_view command, const nlohmann::json& args) {
  std::string refusal;
  if (command == kListState) {
    const std::string* folder = string_argument(args, command, "folder", refusal);
    if (folder == nullptr) return failure(refusal);
    // Names are answered as a JSON array. The test shows they keep the folder prefix, as in
    // "recovery/t1.json".
    auto names = state_folder_.list(*file_system_, *folder);
    if (!names.ok()) return failure(names.error().text());
    return CommandResult(nlohmann::json(names.value()).dump());
  }
  // The three remaining state commands all need `name`, so it is checked once before choosing
  // between them.
  const std::string* name = string_argument(args, command, "name", refusal);
  if (name == nullptr) return failure(refusal);
  if (command == kReadState) {
    auto text = state_folder_.read(*file_system_, *name);
    if (!text.ok()) return failure(text.error().text());
    // A missing record reads as null. A present one passes through `utf8_lossy` and is then quoted
    // as a JSON string.
    return CommandResult(text.value() ? json_string(utf8_lossy(*text.value())) : "null");
  }
  if (command == kRemoveState) {
    if (const auto error = state_folder_.remove(*file_system_, *name)) return failure(error->text());
    return CommandResult("null");
  }
  // Only write_state can reach here, since `is_state_command` admits four names and the other
  // three returned above.
  const std::string* content = string_argument(args, command, "content", refusal);
  if (content == nullptr) return failure(refusal);
  if (const auto error = state_folder_.write(*file_system_, *name, *content)) {
    return failure(error->text());
  }
  return CommandResult("null");
}

}  // namespace velora
