// What the program was asked to do on its command line: run (with the files
// to open), print its help or version, or refuse an option it does not know.
// Decided here without touching the disk, so every case is testable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velora {

enum class CommandLineAction { kRun, kPrintHelp, kPrintVersion, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  // kRun: every file argument, absolute and without "." / ".." / doubled
  // slashes, in the order given.
  std::vector<std::string> paths;
  // kUsageError: the option that was not understood.
  std::string unknown_option;
};

// `argv` includes argv[0]. A relative path is resolved against
// `working_folder` (absolute). "--" ends the options: everything after it is
// a path, even when it starts with "-". A lone "-" is a path too.
// `driven`: a WebDriver started the program; the "--automation" it adds is
// then passed over.
CommandLine read_command_line(const std::vector<std::string>& argv, std::string_view working_folder,
                              bool driven = false);

// `path` made absolute against `working_folder` and tidied lexically (links
// are not followed: the user named the file by this path).
std::string absolute_argument_path(std::string_view path, std::string_view working_folder);

// The texts printed for --help (stdout), --version (stdout) and an unknown
// option (stderr), each ending in a newline.
std::string help_text(std::string_view program);
std::string version_text();
std::string usage_error_text(std::string_view program, std::string_view option);

}  // namespace velora
