#include "host/app_shell.h"

#include "host/bridge_request.h"
#include "host/command_router.h"

namespace velora {

void AppShell::handle_bridge_message(std::string_view message_json, std::unique_ptr<BridgeReply> reply) {
  BridgeRequest request = classify_bridge_message(message_json);
  switch (request.route) {
    case BridgeRoute::kHostCommand: {
      const CommandResult result = router_.dispatch(request.command, request.args_json);
      if (result.ok) {
        reply->resolve(result.value);
      } else {
        reply->reject(result.value);
      }
      return;
    }
    case BridgeRoute::kOpenDialog:
    case BridgeRoute::kSaveDialog: {
      ParsedDialogOptions parsed = parse_file_dialog_options(request.args_json);
      if (!parsed.ok) {
        reply->reject(parsed.error);
        return;
      }
      const FileDialogKind kind =
          request.route == BridgeRoute::kOpenDialog ? FileDialogKind::kOpen : FileDialogKind::kSave;
      show_file_dialog_impl(kind, std::move(parsed.options), std::move(reply));
      return;
    }
    case BridgeRoute::kRefused:
      reply->reject(request.refusal);
      return;
  }
}

}  // namespace velora
