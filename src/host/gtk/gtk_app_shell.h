// The GTK 3 + WebKitGTK window shell: assembles the web session, the main
// window, the bridge, the navigation guard, the close negotiation, the
// context menu filter and, when a WebDriver started us, the automation link;
// then runs the GTK main loop, which host commands answer on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/app_shell.h"
#include "host/gtk/automation_link.h"
#include "host/gtk/close_negotiator.h"
#include "host/gtk/context_menu_filter.h"
#include "host/gtk/desktop_application.h"
#include "host/gtk/drop_receiver.h"
#include "host/gtk/file_watcher.h"
#include "host/gtk/main_window.h"
#include "host/gtk/native_file_dialog.h"
#include "host/gtk/native_title.h"
#include "host/gtk/navigation_guard.h"
#include "host/gtk/script_bridge.h"
#include "host/gtk/signal_connection.h"
#include "host/gtk/web_session.h"

namespace velora {

class GtkAppShell final : public AppShell {
 public:
  // GTK must be initialised already. Builds the window and asks for the
  // page, so the web process starts at once; `application` is not yet on the
  // session bus (see hand_over_or_serve).
  GtkAppShell(CommandRouter& router, bool automated, std::unique_ptr<DesktopApplication> application);
  ~GtkAppShell() override;

  // Puts the application on the session bus while the web process starts.
  // True when another instance already runs: it was handed `open_paths` and
  // this shell should end without showing its window. Otherwise this window
  // is served: `held_paths` open as tabs once the page has started.
  bool hand_over_or_serve(const std::vector<std::string>& open_paths, std::vector<std::string> held_paths);

 protected:
  std::string run_impl() override;
  void show_file_dialog_impl(FileDialogKind kind, FileDialogOptions options,
                             std::unique_ptr<BridgeReply> reply) override;
  void watch_files_impl(const std::vector<std::string>& paths) override;
  void deliver_search_results_impl(const std::string& record_json) override;
  void add_recent_file_impl(const std::string& path) override;

 private:
  static void on_window_destroyed(GtkWidget*, gpointer self);
  void open_dropped(const std::string& uri_list);

  WebSession session_;
  MainWindow window_;
  CloseNegotiator close_;
  ScriptBridge bridge_;
  NavigationGuard navigation_;
  ContextMenuFilter context_menu_;
  std::unique_ptr<AutomationLink> automation_;
  std::unique_ptr<NativeFileDialog> dialog_;
  FileWatcher files_;
  NativeTitle title_;
  std::unique_ptr<DesktopApplication> application_;
  DropReceiver drops_;
  SignalConnection window_destroyed_;
  bool running_ = false;
};

}  // namespace velora
