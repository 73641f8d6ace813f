/*
 * Turns a workspace listing into an ordered list of its file paths and searches exactly those
 * files. The query is compiled before the folder is listed, so a bad query is reported even when
 * the folder is missing. Either failure ends the call before any file is read.
 */
#include "host/workspace_search.h"

namespace velora {
namespace {

void append_file_paths(const WorkspaceNode& node, std::vector<std::string>& paths) {
  for (const WorkspaceNode& child : node.children) {
    // Any node that is not a file is descended into, so paths follow the listing's own child
    // order, depth first.
    if (child.kind == NodeKind::File) {
      paths.push_back(child.path);
    } else {
      append_file_paths(child, paths);
    }
  }
}

}  // namespace

std::vector<std::string> listed_file_paths(const WorkspaceNode& root) {
  std::vector<std::string> paths;
  append_file_paths(root, paths);
  return paths;
}

Result<SearchSummary> search_workspace(FileSystem& fs, const std::string& root_path, const SearchQuery& query,
                                       const SearchLimits& limits, std::stop_token stop,
                                       const SearchBatchSink& deliver) {
  auto matcher = compile_search_query(query);
  if (!matcher.ok()) return matcher.error();
  auto listing = list_workspace(fs, root_path);
  if (!listing.ok()) return listing.error();
  return search_files_in_order(listed_file_paths(listing.value()), *matcher.value(), limits, std::move(stop), deliver);
}

}  // namespace velora
