/*
 * Routes each message the page posts by the route classify_bridge_message gives it. Host commands
 * go to the CommandDispatcher and are answered from its callback. Dialog calls reach the back
 * end's show_file_dialog_impl with parsed options, and watch and search calls are answered before
 * returning. Refused routes get the classifier's refusal text. A null commands_ marks a shell
 * after finish_commands, and host commands and search messages are then rejected. Search records
 * reach the page later through the callback the session was built with.
 */
#include "host/app_shell.h"

#include "host/bridge_request.h"
#include "host/command_router.h"
#include "host/file_system.h"
#include "host/recent_file_entry.h"

#include <optional>

namespace velora {
namespace {

// Yields nothing when "paths" is missing, is not an array, or holds any non-string, so ["/a.md",
// 1] is refused whole rather than trimmed; an empty array yields an empty list, which still
// reaches watch_files_impl.
std::optional<std::vector<std::string>> watched_paths(const nlohmann::json& args) {
  const auto paths = args.find("paths");
  if (paths == args.end() || !paths->is_array()) return std::nullopt;
  std::vector<std::string> list;
  for (const auto& path : *paths) {
    if (!path.is_string()) return std::nullopt;
    list.push_back(path.get<std::string>());
  }
  return list;
}

}  // namespace

// The search session keeps this callback for its lifetime and sends every record through the
// virtual deliver_search_results_impl, so records go to whatever back end derives from this shell.
AppShell::AppShell(CommandRouter& router, MainLoopPoster& main_loop, CommandDispatcher::BeforeRun before_run)
    : commands_(std::make_unique<CommandDispatcher>(router, main_loop, std::move(before_run))),
      search_(system_file_system(), main_loop,
              [this](const std::string& record_json) { deliver_search_results_impl(record_json); }) {}

// Serves both search routes with a synchronous answer: a cancel resolves "null", and a start
// resolves with the id start() returned, e.g. {"searchId":2}. The matches themselves arrive later
// through the session's callback. commands_ is checked even though search_ is separate, so that
// nothing is started after finish_commands.
void AppShell::handle_search_message(const BridgeRequest& request, BridgeReply& reply) {
  if (commands_ == nullptr) {
    reply.reject("the window is closing");
    return;
  }
  if (request.route == BridgeRoute::kCancelSearch) {
    const auto search_id = parse_cancel_request(request.args);
    if (!search_id.ok()) {
      reply.reject(search_id.error());
      return;
    }
    search_.cancel(search_id.value());
    reply.resolve("null");
    return;
  }
  auto search = parse_search_request(request.args);
  if (!search.ok()) {
    reply.reject(search.error());
    return;
  }
  const auto started = search_.start(std::move(search.value()));
  if (!started.ok()) {
    reply.reject(started.error());
    return;
  }
  reply.resolve(R"({"searchId":)" + std::to_string(started.value()) + "}");
}

void AppShell::submit_host_command(BridgeRequest request, std::unique_ptr<BridgeReply> reply) {
  if (commands_ == nullptr) {
    reply->reject("the window is closing");
    return;
  }
  // Shared only to fit in a std::function; the answer is given once.
  std::shared_ptr<BridgeReply> answer(std::move(reply));
  // Computed before request.command and request.args are moved into the submission below;
  // recent_file_entry decides from them whether this call can count for the recent list.
  auto recent = recent_file_entry(request.command, request.args);
  // A copy is kept because the original is moved into the submitted command, and the callback
  // still needs it for answer_touched_file.
  std::string command = request.command;
  commands_->submit({std::move(request.command), std::move(request.args)},
                    [this, answer, recent = std::move(recent), command = std::move(command)](AnswerResult result) {
                      if (!result.ok()) {
                        answer->reject(result.error());
                        return;
                      }
                      // A path joins the recent list only when the command succeeded and
                      // answer_touched_file accepts its answer JSON; it is added before the page
                      // is answered.
                      if (recent && answer_touched_file(command, result.value().json)) add_recent_file_impl(*recent);
                      answer->resolve_answer(std::move(result.value()));
                    });
}

void AppShell::handle_bridge_message(std::string_view message_json, std::unique_ptr<BridgeReply> reply) {
  BridgeRequest request = classify_bridge_message(message_json);
  switch (request.route) {
    case BridgeRoute::kHostCommand:
      submit_host_command(std::move(request), std::move(reply));
      return;
    case BridgeRoute::kOpenDialog:
    case BridgeRoute::kSaveDialog: {
      // The options are re-parsed from the args' JSON text; invalid options are rejected here,
      // before any dialog is shown.
      auto parsed = parse_file_dialog_options(request.args.dump());
      if (!parsed.ok()) {
        reply->reject(parsed.error());
        return;
      }
      const FileDialogKind kind =
          request.route == BridgeRoute::kOpenDialog ? FileDialogKind::kOpen : FileDialogKind::kSave;
      show_file_dialog_impl(kind, std::move(parsed.value()), std::move(reply));
      return;
    }
    case BridgeRoute::kWatchFiles: {
      const auto paths = watched_paths(request.args);
      if (!paths) {
        reply->reject("invalid args `paths` for command `watch_files`: expected a list of strings");
        return;
      }
      watch_files_impl(*paths);
      reply->resolve("null");
      return;
    }
    case BridgeRoute::kSearchWorkspace:
    case BridgeRoute::kCancelSearch:
      // The reply stays owned here and is destroyed on return, so handle_search_message must
      // answer before it returns.
      handle_search_message(request, *reply);
      return;
    // The classifier has already put the reason into request.refusal; no command code runs for
    // this route.
    case BridgeRoute::kRefused:
      reply->reject(request.refusal);
      return;
  }
}

}  // namespace velora
