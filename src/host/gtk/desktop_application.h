// The program's place in the desktop session: an application on the session
// bus named by the application id, so there is one running window per user.
// A second start hands its files to the running one (which opens them as
// tabs and raises its window) and ends; without a session bus the program
// runs on its own.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/gtk/gobject_owner.h"
#include "host/open_file_queue.h"

namespace velora {

class DesktopApplication {
 public:
  // Not yet on the session bus. GTK must be initialised already.
  // `startup_id` is the launcher's start-up notification id this start was
  // given (empty for none), read before GTK took it out of the environment:
  // a hand-over passes it on, so that the running window may take the focus
  // and the launcher's start-up feedback ends.
  explicit DesktopApplication(std::string startup_id);
  ~DesktopApplication();
  DesktopApplication(const DesktopApplication&) = delete;
  DesktopApplication& operator=(const DesktopApplication&) = delete;
  DesktopApplication(DesktopApplication&&) = delete;
  DesktopApplication& operator=(DesktopApplication&&) = delete;

  // Registers on the session bus, then: true when another instance already
  // runs: it was given `paths` (absolute; perhaps none) and raises its
  // window. This instance should then end. Asked once, before serve.
  bool hand_to_running_instance(const std::vector<std::string>& paths);

  // This instance runs the window: `held` (files from its own command line
  // besides the start-up one) and every file a later start hands over go to
  // the page once it has loaded; each hand-over raises the window.
  void serve(GtkWindow* window, WebKitWebView* view, std::vector<std::string> held);

  // What was dropped on the window: the files open as tabs the way handed
  // over files do, then the folder becomes the workspace; both wait for the
  // page like those files.
  void open_dropped(std::vector<std::string> files, std::optional<std::string> folder);

 private:
  struct Served;
  static void on_open(GApplication*, GFile** files, gint count, gchar*, gpointer self);
  static void on_activate(GApplication*, gpointer self);
  void open_paths(std::vector<std::string> paths, const char* startup_id);
  void register_on_bus();

  GObjectOwner<GApplication> application_;
  std::string startup_id_;
  bool registered_ = false;
  std::unique_ptr<Served> served_;
};

}  // namespace velora
