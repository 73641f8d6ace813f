/*
 * Picks the start-up file from the arguments after argv[0]: the first that is valid UTF-8,
 * absolute, a Markdown name and a regular file. take_startup_open_path guards it with an atomic
 * latch so at most one call gets it; paths_besides_startup_path reruns the same search and returns
 * the rest.
 */
#include "host/startup_path.h"

#include "host/path_text.h"
#include "host/utf8_decode.h"

namespace velora {

std::atomic<bool>& startup_path_taken() {
  static std::atomic<bool> taken{false};
  return taken;
}

std::optional<std::string> find_startup_open_path(FileSystem& fs, const std::vector<std::string>& argv) {
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& argument = argv[i];
    // An argument that is not valid UTF-8 can never be the answer (a JSON
    // string), so it is skipped like any other failing argument.
    if (!is_valid_utf8(argument) || !is_absolute_path(argument) || !is_markdown_file_name(argument)) {
      continue;
    }
    FileStatus status;
    if (fs.stat(argument, &status) == 0 && status.type == FileType::Regular) return argument;
  }
  return std::nullopt;
}

std::vector<std::string> paths_besides_startup_path(FileSystem& fs, const std::vector<std::string>& argv) {
  const auto startup = find_startup_open_path(fs, argv);
  std::vector<std::string> others;
  bool skipped = false;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    // Only the first argument equal to the pick is dropped; with no pick, nothing compares equal
    // and all arguments are kept.
    if (!skipped && argv[i] == startup) {
      skipped = true;
      continue;
    }
    others.push_back(argv[i]);
  }
  return others;
}

std::optional<std::string> take_startup_open_path(FileSystem& fs, std::atomic<bool>& taken,
                                                  const std::vector<std::string>& argv) {
  if (taken.exchange(true)) return std::nullopt;
  return find_startup_open_path(fs, argv);
}

}  // namespace velora
