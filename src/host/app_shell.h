// The window shell as the program sees it: one window, one web view showing
// the compiled-in page, and the bridge that carries the page's calls. The
// routing of calls is shared here; a platform back end (GTK/WebKitGTK on
// Linux) supplies the window, the web view and the native dialogs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/bridge_reply.h"
#include "host/file_dialog_options.h"

namespace velora {

class CommandRouter;

enum class FileDialogKind { kOpen, kSave };

class AppShell {
 public:
  explicit AppShell(CommandRouter& router) : router_(router) {}
  virtual ~AppShell() = default;
  AppShell(const AppShell&) = delete;
  AppShell& operator=(const AppShell&) = delete;
  AppShell(AppShell&&) = delete;
  AppShell& operator=(AppShell&&) = delete;

  // Shows the main window and delivers events until it closes. Answers the
  // empty text on a normal close, otherwise the reason the shell stopped.
  std::string run() { return run_impl(); }

  // Every message the page posts to the bridge handler. Host commands run at
  // once; dialogs are answered later through `reply`; anything else is
  // refused before any command code runs.
  void handle_bridge_message(std::string_view message_json, std::unique_ptr<BridgeReply> reply);

 protected:
  virtual std::string run_impl() = 0;
  // Shows a native dialog and answers `reply` with dialog_answer_json(...)
  // once the user is done.
  virtual void show_file_dialog_impl(FileDialogKind kind, FileDialogOptions options,
                                     std::unique_ptr<BridgeReply> reply) = 0;

 private:
  CommandRouter& router_;
};

}  // namespace velora
