// What the page may ask of the native open and save dialogs, read from the
// `options` record of "plugin:dialog|open" / "plugin:dialog|save", and how a
// dialog's outcome is answered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/result.h"

namespace velora {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot, e.g. "md"
};

struct FileDialogOptions {
  bool directory = false;
  bool multiple = false;
  std::string title;
  std::vector<FileFilter> filters;
  std::string default_path;  // the proposed name of a save dialog
  // Where the user works, so the dialog can start there (dialog_start.h).
  std::string workspace_path;
  std::string document_path;
};

// The options, or the error text the page receives.
using ParsedDialogOptions = Result<FileDialogOptions, std::string>;

// `args_json` is the argument record `{options: {...}}`. Absent fields keep
// their defaults; a field of the wrong type refuses the whole call.
ParsedDialogOptions parse_file_dialog_options(std::string_view args_json) noexcept;

// Glob patterns for one filter, ASCII case ignored: "md" -> "*.[mM][dD]";
// "*" and "" match everything.
std::vector<std::string> filter_patterns(const FileFilter& filter);

// JSON answer for the chosen paths: null when nothing was chosen (cancel),
// otherwise the first path as a string, or every path as a list when
// `multiple`.
std::string dialog_answer_json(const std::vector<std::string>& paths, bool multiple);

}  // namespace velora
