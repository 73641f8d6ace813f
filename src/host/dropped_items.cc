/*
 * Turns a dropped text/uri-list into local paths: each line is trimmed, blanks and "#" comments
 * are skipped, local_path_of_uri keeps only file URIs on this machine, and a stat tells the first
 * folder from the files. Lines naming no local path are kept as written for the log.
 */
#include "host/dropped_items.h"

#include "host/command_line.h"
#include "host/percent_text.h"
#include "host/utf8_decode.h"

namespace velora {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kLocalHost = "localhost";

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if ((text[i] | 0x20) != (prefix[i] | 0x20)) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r");
  // The "\r" in the set drops the CR of a CRLF line end.
  return line.substr(first, last - first + 1);
}

bool is_folder(FileSystem& fs, const std::string& path) {
  FileStatus status;
  return fs.stat(path, &status) == 0 && status.type == FileType::Directory;
}

}  // namespace

std::optional<std::string> local_path_of_uri(std::string_view uri) {
  // The scheme is case-insensitive; file managers write it in lower case.
  if (!starts_with_ignoring_case(uri, kFileScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kFileScheme.size());
  const std::size_t path_start = rest.find('/');
  if (path_start == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, path_start);
  if (!host.empty() && host != kLocalHost) return std::nullopt;
  rest.remove_prefix(path_start);
  // A query or fragment has no place in a file's address.
  if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::optional<std::string> path = percent_decoded(rest);
  if (!path || path->find('\0') != std::string::npos || !is_valid_utf8(*path)) return std::nullopt;
  // Tidied like a command-line path: a folder's trailing "/" goes.
  return absolute_argument_path(*path, "/");
}

DroppedItems read_dropped_items(FileSystem& fs, std::string_view uri_list) {
  DroppedItems items;
  while (!uri_list.empty()) {
    const std::size_t end = uri_list.find('\n');
    const std::string_view line = trimmed(uri_list.substr(0, end));
    // With no final newline, find gives npos and the rest is consumed whole, ending the loop.
    uri_list.remove_prefix(end == std::string_view::npos ? uri_list.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::optional<std::string> path = local_path_of_uri(line);
    if (!path) {
      items.ignored.emplace_back(line);
    } else if (!items.folder && is_folder(fs, *path)) {
      items.folder = std::move(path);
    } else {
      items.files.push_back(std::move(*path));
    }
  }
  return items;
}

}  // namespace velora
