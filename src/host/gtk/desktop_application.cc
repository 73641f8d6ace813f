#include "host/gtk/desktop_application.h"

#include <nlohmann/json.hpp>

#include "host/app_identity.h"
#include "host/developer_log.h"
#include "host/gtk/compat.h"
#include "host/gtk/signal_connection.h"

namespace velora {
namespace {

// The page opens each path as a tab once its start-up (restore, start-up
// file) is done; until it has said so, the paths wait in the page.
constexpr const char* kOpenFilesScript =
    "const list = JSON.parse(paths);"
    "if (window.__veloraOpenFiles) window.__veloraOpenFiles(list);"
    "else window.__veloraHeldOpenFiles = (window.__veloraHeldOpenFiles || []).concat(list);";

// A folder to make the workspace, the way the folder dialog's answer does.
constexpr const char* kOpenFolderScript =
    "if (window.__veloraOpenFolder) window.__veloraOpenFolder(path);"
    "else window.__veloraHeldOpenFolder = path;";

// A GIO application, not a GtkApplication: the uniqueness and the hand-over
// are all the program uses, and a GtkApplication's start-up also asks the
// session bus for a desktop portal, synchronously and starting it when it
// does not run yet. On a session's first start that held the window back by
// ~0.8 s while the bus started the portal.
GApplication* new_application() {
  const std::string id(kApplicationId);
  return g_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN);
}

}  // namespace

struct DesktopApplication::Served {
  Served(DesktopApplication& owner, GtkWindow* main_window, WebKitWebView* web_view)
      : window(main_window),
        view(web_view),
        load_changed(web_view, "load-changed", G_CALLBACK(on_load_changed), &owner) {}

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* application = static_cast<DesktopApplication*>(self);
    application->served_->deliver(application->served_->queue.page_loaded());
    application->served_->deliver_folders(application->served_->folders.page_loaded());
  }

  void deliver(const std::vector<std::string>& paths) const {
    if (paths.empty()) return;
    // WebKit takes no list arguments: the list travels as JSON text.
    gtk_compat::call_function_with_text(
        view, kOpenFilesScript, "paths",
        nlohmann::json(paths).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }

  void deliver_folders(const std::vector<std::string>& paths) const {
    for (const std::string& path : paths) gtk_compat::call_function_with_text(view, kOpenFolderScript, "path", path);
  }

  GtkWindow* window;
  WebKitWebView* view;
  OpenFileQueue queue;
  OpenFileQueue folders;
  SignalConnection load_changed;
};

DesktopApplication::DesktopApplication(std::string startup_id)
    : application_(new_application()), startup_id_(std::move(startup_id)) {}

void DesktopApplication::register_on_bus() {
  GError* error = nullptr;
  registered_ = g_application_register(application_.get(), nullptr, &error) == TRUE;
  if (!registered_) {
    // No single window then, but the program still runs.
    write_log_line(std::string("running on its own: the desktop session refused the application id (") +
                   (error != nullptr ? error->message : "no reason given") + ")");
    g_clear_error(&error);
  }
}

DesktopApplication::~DesktopApplication() {
  // Handlers point at this object: disconnect before the application may
  // outlive us (GApplication holds its own references while on the bus).
  g_signal_handlers_disconnect_by_data(application_.get(), this);
}

bool DesktopApplication::hand_to_running_instance(const std::vector<std::string>& paths) {
  register_on_bus();
  GApplication* application = application_.get();
  if (!registered_ || !g_application_get_is_remote(application)) return false;
  // An open even with no file, rather than an activation: the open's hint
  // carries the start-up id, and an activation has nothing to carry it.
  // The array owns the files and drops them when it goes.
  g_autoptr(GPtrArray) files = g_ptr_array_new_with_free_func(g_object_unref);
  for (const std::string& path : paths) g_ptr_array_add(files, g_file_new_for_path(path.c_str()));
  g_application_open(application, reinterpret_cast<GFile**>(files->pdata), static_cast<gint>(files->len),
                     startup_id_.c_str());
  // The messages are queued on the bus connection: send them before ending.
  if (GDBusConnection* bus = g_application_get_dbus_connection(application)) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  }
  return true;
}

void DesktopApplication::serve(GtkWindow* window, WebKitWebView* view, std::vector<std::string> held) {
  served_ = std::make_unique<Served>(*this, window, view);
  served_->queue.add(std::move(held));
  if (!registered_) return;
  g_signal_connect(application_.get(), "open", G_CALLBACK(on_open), this);
  g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
}

void DesktopApplication::open_dropped(std::vector<std::string> files, std::optional<std::string> folder) {
  served_->deliver(served_->queue.add(std::move(files)));
  if (folder) served_->deliver_folders(served_->folders.add({std::move(*folder)}));
}

void DesktopApplication::on_open(GApplication*, GFile** files, gint count, gchar* startup_id, gpointer self) {
  std::vector<std::string> paths;
  for (gint i = 0; i < count; ++i) {
    // Only local files count: a remote location has no path to read.
    if (gchar* path = g_file_get_path(files[i])) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  static_cast<DesktopApplication*>(self)->open_paths(std::move(paths), startup_id);
}

void DesktopApplication::on_activate(GApplication*, gpointer self) {
  gtk_window_present(static_cast<DesktopApplication*>(self)->served_->window);
}

void DesktopApplication::open_paths(std::vector<std::string> paths, const char* startup_id) {
  served_->deliver(served_->queue.add(std::move(paths)));
  // The id carries the time of the user's launch: with it the window manager
  // lets the window take the focus instead of only marking it urgent, and
  // the launcher stops showing its start-up feedback.
  if (startup_id != nullptr && *startup_id != '\0') gtk_window_set_startup_id(served_->window, startup_id);
  gtk_window_present(served_->window);
}

}  // namespace velora
