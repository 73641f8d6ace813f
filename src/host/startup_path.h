// "take_startup_open_path": the first command-line argument that
// is an absolute path of an existing Markdown file, handed over at most once.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"

namespace velora {

// The process-wide latch: false at start, set by the first take, never
// cleared, so the start-up file opens once however often the page asks.
std::atomic<bool>& startup_path_taken();

// The first of argv[1..] that is valid UTF-8, absolute, a Markdown name and
// an existing regular file (links followed), unchanged; none otherwise.
std::optional<std::string> find_startup_open_path(FileSystem& fs, const std::vector<std::string>& argv);

// Every path of argv[1..] but the one find_startup_open_path picks, in
// order: the files a start opens beside the start-up file.
std::vector<std::string> paths_besides_startup_path(FileSystem& fs, const std::vector<std::string>& argv);

// The command: sets `taken` in one atomic exchange; only the call that found
// it false looks at argv.
std::optional<std::string> take_startup_open_path(FileSystem& fs, std::atomic<bool>& taken,
                                                  const std::vector<std::string>& argv);

}  // namespace velora
