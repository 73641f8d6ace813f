#include "host/gtk/gtk_app_shell.h"

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>

#include "host/app_identity.h"
#include "host/command_hold.h"
#include "host/developer_log.h"
#include "host/dialog_start.h"
#include "host/dropped_items.h"
#include "host/gtk/compat.h"
#include "host/gtk/glib_main_loop.h"
#include "host/platform_shell.h"
#include "host/start_marks.h"
#include "host/startup_path.h"

namespace velora {

GtkAppShell::GtkAppShell(CommandRouter& router, bool automated, std::unique_ptr<DesktopApplication> application)
    : AppShell(router, glib_main_loop(), command_hold_from_environment(automated)),
      session_(compiled_page_assets()),
      window_(session_, automated),
      close_(window_.window(), window_.view(), session_.content_manager(), session_.top_frame_gate()),
      bridge_(session_.content_manager(), session_.top_frame_gate(),
              [this](std::string_view message, std::unique_ptr<BridgeReply> reply) {
                handle_bridge_message(message, std::move(reply));
              }),
      navigation_(window_.view(), window_.window(), automated, [this] { return close_.page_loaded(); }),
      context_menu_(window_.view(), automated),
      automation_(automated ? std::make_unique<AutomationLink>(session_.context(), window_.view()) : nullptr),
      files_([this](const std::vector<std::string>& paths) {
        // The page decides what happened by the files' stamps.
        gtk_compat::call_function_with_text(window_.view(), "window.__veloraFilesChanged?.(JSON.parse(paths));",
                                            "paths",
                                            nlohmann::json(paths).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      }),
      title_(window_.window(), window_.view()),
      application_(std::move(application)),
      drops_(window_.view(), [this](const std::string& uri_list) { open_dropped(uri_list); }),
      window_destroyed_(window_.window(), "destroy", G_CALLBACK(on_window_destroyed), this) {}

bool GtkAppShell::hand_over_or_serve(const std::vector<std::string>& open_paths,
                                     std::vector<std::string> held_paths) {
  if (application_->hand_to_running_instance(open_paths)) return true;
  application_->serve(window_.window(), window_.view(), std::move(held_paths));
  return false;
}

GtkAppShell::~GtkAppShell() {
  // Let running commands finish (a save is never cut short), and answer a
  // dialog still open, before the view they belong to goes away.
  finish_commands();
  dialog_.reset();
}

std::string GtkAppShell::run_impl() {
  mark_start("shell built");
  window_.show();
  mark_start("window shown");
  running_ = true;
  gtk_main();
  running_ = false;
  return {};
}

void GtkAppShell::show_file_dialog_impl(FileDialogKind kind, FileDialogOptions options,
                                        std::unique_ptr<BridgeReply> reply) {
  if (dialog_ != nullptr && !dialog_->answered()) {
    reply->reject("a file dialog is already open");
    return;
  }
  // The previous, answered dialog is released here, outside its own handler.
  const DialogStart start = dialog_start(system_file_system(), kind, options, g_get_home_dir());
  dialog_ = std::make_unique<NativeFileDialog>(window_.window(), kind, options, start, std::move(reply));
  dialog_->show();
}

void GtkAppShell::watch_files_impl(const std::vector<std::string>& paths) { files_.watch(paths); }

void GtkAppShell::deliver_search_results_impl(const std::string& record_json) {
  // Passed as text and parsed in the page: WebKit takes no list arguments.
  gtk_compat::call_function_with_text(window_.view(), "window.__veloraSearchResults?.(JSON.parse(record));",
                                      "record", record_json);
}

void GtkAppShell::add_recent_file_impl(const std::string& path) {
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri != nullptr) gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri);
}

void GtkAppShell::open_dropped(const std::string& uri_list) {
  DroppedItems items = read_dropped_items(system_file_system(), uri_list);
  for (const std::string& uri : items.ignored) write_log_line("host", "dropped address names no local file: " + uri);
  application_->open_dropped(std::move(items.files), std::move(items.folder));
}

void GtkAppShell::on_window_destroyed(GtkWidget*, gpointer self) {
  if (static_cast<GtkAppShell*>(self)->running_) gtk_main_quit();
}

Result<std::unique_ptr<AppShell>, ShellStartFailure> create_platform_shell(CommandRouter& router,
                                                                           const std::vector<std::string>& open_paths) {
  // Set before the display opens: the window's class and the desktop's
  // application id come from it.
  g_set_prgname(std::string(kApplicationId).c_str());
  g_set_application_name(std::string(kProductName).c_str());
  // GDK takes the launcher's start-up notification id out of the
  // environment when the display opens; a second start passes it on.
  const char* launch_id = g_getenv("DESKTOP_STARTUP_ID");
  std::string startup_id = launch_id != nullptr ? launch_id : "";
  // nullptr: the command line is the router's, GTK parses no options from it.
  if (!gtk_init_check(nullptr, nullptr)) return ShellStartFailure::kNoDisplay;
  mark_start("GTK started");
  // The window and its page first: asking the session bus whether another
  // instance runs takes a round trip (more when the bus starts a service
  // for it), which the web process's start then overlaps. A second start
  // ends before its window is shown.
  auto shell = std::make_unique<GtkAppShell>(router, AutomationLink::requested(),
                                             std::make_unique<DesktopApplication>(std::move(startup_id)));
  std::vector<std::string> argv{"velora-md"};
  argv.insert(argv.end(), open_paths.begin(), open_paths.end());
  // The start-up file is the page's to ask for; the others follow it as tabs.
  if (shell->hand_over_or_serve(open_paths, paths_besides_startup_path(system_file_system(), argv))) {
    return ShellStartFailure::kHandedToRunningInstance;
  }
  mark_start("no running instance");
  return std::unique_ptr<AppShell>(std::move(shell));
}

}  // namespace velora
