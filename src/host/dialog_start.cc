/*
 * Picks the folder a native file dialog opens in by trying an ordered list of candidate folders
 * against the file system and falling back to home. A save dialog also takes its proposed name
 * from the default path.
 */
#include "host/dialog_start.h"

#include <vector>

#include "host/path_text.h"

namespace velora {
namespace {

std::string parent_of(std::string_view path) {
  // A relative default such as "untitled.md" yields "" here, so it names no folder and the next
  // candidate is tried.
  if (!is_absolute_path(path)) return {};
  return std::string(path_parent(path).value_or(""));
}

bool is_folder(FileSystem& fs, const std::string& path) {
  FileStatus status;
  // An empty candidate is turned down before any stat, so an unknown place is simply skipped.
  return !path.empty() && fs.stat(path, &status) == 0 && status.type == FileType::Directory;
}

std::vector<std::string> candidate_folders(FileDialogKind kind, const FileDialogOptions& options) {
  const std::string document_folder = parent_of(options.document_path);
  if (kind == FileDialogKind::kSave) return {parent_of(options.default_path), document_folder, options.workspace_path};
  return {options.workspace_path, document_folder};
}

}  // namespace

DialogStart dialog_start(FileSystem& fs, FileDialogKind kind, const FileDialogOptions& options,
                         std::string_view home) {
  DialogStart start;
  if (kind == FileDialogKind::kSave) start.name = std::string(path_file_name(options.default_path).value_or(""));
  for (const std::string& folder : candidate_folders(kind, options)) {
    if (is_folder(fs, folder)) {
      start.folder = folder;
      return start;
    }
  }
  if (is_folder(fs, std::string(home))) start.folder = home;
  return start;
}

}  // namespace velora
