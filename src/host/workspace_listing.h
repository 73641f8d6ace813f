// "list_workspace": a folder as a tree of its sub-folders and
// Markdown files, folders first, then by full Unicode lower-case name.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"
#include "host/host_error.h"
#include "host/result.h"

namespace velora {

inline constexpr int kMaxTreeDepth = 8;

enum class NodeKind { Directory, File };

struct WorkspaceNode {
  std::string name;  // "" when the path has no last component or it is not valid UTF-8
  std::string path;  // text; ill-formed bytes replaced by U+FFFD
  NodeKind kind = NodeKind::Directory;
  std::vector<WorkspaceNode> children;  // always empty on files
};

// "list_workspace": NotFound when `root_path` cannot be inspected, Io
// "not a directory: " + root_path when it is not a folder.
Result<WorkspaceNode> list_workspace(FileSystem& fs, const std::string& root_path);

// The directory node for `path` at `depth`; never fails
// (a folder that cannot be enumerated has no children). A linked folder that
// leads back to one of its own ancestors (link_cycle.h) is listed with no
// children.
WorkspaceNode build_workspace_node(FileSystem& fs, const std::string& path, int depth);

// The listing's order: directories first, then the names' sort keys as
// code points. Equivalent nodes keep their enumeration order in a listing.
std::weak_ordering compare_workspace_nodes(const WorkspaceNode& a, const WorkspaceNode& b);

// The Unicode default full lower-case form of a UTF-8 name (root locale,
// final sigma and one-to-many mappings included), as UTF-8. UTF-8 byte order
// is code point order, so keys compare as plain byte strings.
std::string workspace_sort_key(std::string_view name);

// The tree as compact JSON; `children` is written on directories only.
std::string workspace_node_json(const WorkspaceNode& node);

}  // namespace velora
