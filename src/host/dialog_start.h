// Where a native open or save dialog starts: where the user works, never in
// the dialog's own "Recent" view or the process's working folder.
#pragma once

#include <string>
#include <string_view>

#include "host/app_shell.h"
#include "host/file_dialog_options.h"
#include "host/file_system.h"

namespace velora {

struct DialogStart {
  // An existing folder; empty when not even `home` exists.
  std::string folder;
  // The proposed name of a save dialog; empty otherwise.
  std::string name;
};

// Save: the folder of an absolute `defaultPath` (Save As of a file on disk),
// else the current document's folder, else the workspace. Open (a file or a
// folder): the workspace, else the current document's folder. The first of
// those that exists as a folder wins, `home` when none does. A save dialog
// proposes the name `defaultPath` ends in.
DialogStart dialog_start(FileSystem& fs, FileDialogKind kind, const FileDialogOptions& options,
                         std::string_view home);

}  // namespace velora
