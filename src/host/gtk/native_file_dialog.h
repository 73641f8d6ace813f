// One native open or save dialog, shown without blocking; its outcome answers
// the page's call: the chosen path(s), or null for anything but "accept".
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "host/app_shell.h"
#include "host/bridge_reply.h"
#include "host/dialog_start.h"
#include "host/file_dialog_options.h"
#include "host/gtk/gobject_owner.h"
#include "host/gtk/signal_connection.h"

namespace velora {

class NativeFileDialog {
 public:
  // The dialog opens in `start.folder`; a save dialog proposes `start.name`.
  NativeFileDialog(GtkWindow* parent, FileDialogKind kind, const FileDialogOptions& options,
                   const DialogStart& start, std::unique_ptr<BridgeReply> reply);
  ~NativeFileDialog();
  NativeFileDialog(const NativeFileDialog&) = delete;
  NativeFileDialog& operator=(const NativeFileDialog&) = delete;
  NativeFileDialog(NativeFileDialog&&) = delete;
  NativeFileDialog& operator=(NativeFileDialog&&) = delete;

  void show();
  bool answered() const { return reply_ == nullptr; }

 private:
  static void on_response(GtkNativeDialog*, gint response, gpointer self);
  void answer(const std::vector<std::string>& paths);

  GObjectOwner<GtkFileChooserNative> chooser_;
  bool multiple_;
  std::unique_ptr<BridgeReply> reply_;
  SignalConnection response_;
};

}  // namespace velora
