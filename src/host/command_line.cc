/*
 * Turns the process arguments into one of four actions and, for a run, into absolute tidied paths.
 * It also builds the texts printed for help, for the version and for an unknown option. Paths are
 * tidied lexically by splitting on '/', so nothing here reads the disk.
 */
#include "host/command_line.h"

#include <algorithm>

#include "host/app_identity.h"
#include "host/path_text.h"

namespace velora {
namespace {

// A lone "-" is one character long, so it counts as a path, not an option.
bool is_option(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// The path's segments with "." and empty ones dropped and ".." taking its
// parent away ("/.." stays "/").
std::vector<std::string_view> tidy_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  // The `<=` lets the segment after the last slash be taken. A trailing slash gives an empty last
  // segment, which is dropped. Example: "/home/u/../b.md" gives home, then u, then ".." removes u,
  // leaving home and b.md.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

}  // namespace

std::string absolute_argument_path(std::string_view path, std::string_view working_folder) {
  const std::string joined = is_absolute_path(path) ? std::string(path) : path_join(working_folder, path);
  std::string tidy;
  for (const std::string_view segment : tidy_segments(joined)) {
    tidy.push_back('/');
    tidy.append(segment);
  }
  // Every segment was dropped, as for "/.." or "/", so the root is answered.
  return tidy.empty() ? "/" : tidy;
}

CommandLine read_command_line(const std::vector<std::string>& argv, std::string_view working_folder, bool driven) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& argument = argv[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && driven && argument == "--automation") {
      continue;
    } else if (!options_ended && is_option(argument)) {
      // The first option decides: "--help --bogus" prints the help.
      if (argument == "--help" || argument == "-h") return {CommandLineAction::kPrintHelp, {}, {}};
      if (argument == "--version") return {CommandLineAction::kPrintVersion, {}, {}};
      // Returning at once drops the paths gathered so far; only the action and the option matter
      // then.
      return {CommandLineAction::kUsageError, {}, argument};
    } else {
      line.paths.push_back(absolute_argument_path(argument, working_folder));
    }
  }
  return line;
}

std::string help_text(std::string_view program) {
  std::string text;
  text.append("使い方: ").append(program).append(" [ファイル.md ...]\n");
  text.append("Usage: ").append(program).append(" [FILE.md ...]\n\n");
  text.append("Markdown ファイルを開きます。起動中のウィンドウがあれば、そのタブとして開きます。\n");
  text.append("Opens Markdown files; when the program already runs, as tabs in its window.\n\n");
  text.append("  -h, --help     この説明を表示して終了 / show this help and exit\n");
  text.append("  --version      バージョンを表示して終了 / show the version and exit\n");
  return text;
}

std::string version_text() {
  return std::string(kProductName) + " " + std::string(kProductVersion) + "\n";
}

std::string usage_error_text(std::string_view program, std::string_view option) {
  std::string text;
  text.append(program).append(": 不明なオプション / unknown option: ").append(option).append("\n");
  text.append("詳しくは / see: ").append(program).append(" --help\n");
  return text;
}

}  // namespace velora
