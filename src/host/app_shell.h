// The window shell as the program sees it: one window, one web view showing
// the compiled-in page, and the bridge that carries the page's calls. The
// routing of calls is shared here; a platform back end (GTK/WebKitGTK on
// Linux) supplies the window, the web view, the native dialogs and the main
// loop that host commands answer on.
#pragma once

#include <memory>
#include <vector>
#include <string>
#include <string_view>

#include "host/bridge_reply.h"
#include "host/command_dispatcher.h"
#include "host/file_dialog_options.h"
#include "host/bridge_request.h"
#include "host/main_loop_poster.h"
#include "host/workspace_search_session.h"

namespace velora {

class CommandRouter;

enum class FileDialogKind { kOpen, kSave };

class AppShell {
 public:
  // `before_run` is the end-to-end tests' hold on a command (or none).
  AppShell(CommandRouter& router, MainLoopPoster& main_loop, CommandDispatcher::BeforeRun before_run = nullptr);
  virtual ~AppShell() = default;
  AppShell(const AppShell&) = delete;
  AppShell& operator=(const AppShell&) = delete;
  AppShell(AppShell&&) = delete;
  AppShell& operator=(AppShell&&) = delete;

  // Shows the main window and delivers events until it closes. Answers the
  // empty text on a normal close, otherwise the reason the shell stopped.
  std::string run() { return run_impl(); }

  // Every message the page posts to the bridge handler, on the main thread.
  // Host commands run on worker threads and are answered on the main loop;
  // dialogs are answered once the user is done; anything else is refused
  // before any command code runs.
  void handle_bridge_message(std::string_view message_json, std::unique_ptr<BridgeReply> reply);

 protected:
  virtual std::string run_impl() = 0;
  // Shows a native dialog and answers `reply` with dialog_answer_json(...)
  // once the user is done.
  virtual void show_file_dialog_impl(FileDialogKind kind, FileDialogOptions options,
                                     std::unique_ptr<BridgeReply> reply) = 0;
  // Watches exactly these files from now on; the back end tells the page
  // through `window.__veloraFilesChanged(paths)` when any of them changes,
  // is removed or is replaced.
  virtual void watch_files_impl(const std::vector<std::string>& paths) = 0;
  // Hands one workspace search record (its JSON text) to the page through
  // `window.__veloraSearchResults(record)`, on the main thread.
  virtual void deliver_search_results_impl(const std::string& record_json) = 0;
  // Puts a file just opened or saved on the desktop's recent list, on the
  // main thread (recent_file_entry.h says which calls count).
  virtual void add_recent_file_impl(const std::string& path) = 0;

  // Waits for the commands still running and drops their pending answers;
  // stops a running workspace search; later messages are refused. A back
  // end calls it before its web view goes away, so no answer outlives the
  // page it was meant for.
  void finish_commands() {
    commands_.reset();
    search_.stop_all();
  }

 private:
  void submit_host_command(BridgeRequest request, std::unique_ptr<BridgeReply> reply);
  void handle_search_message(const BridgeRequest& request, BridgeReply& reply);

  std::unique_ptr<CommandDispatcher> commands_;
  WorkspaceSearchSession search_;
};

}  // namespace velora
