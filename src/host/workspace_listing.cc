/*
 * Builds a tree of a folder's sub-folders and Markdown files and writes it as JSON. list_workspace
 * checks the root, and build_workspace_node derives the root's name and text path. The recursive
 * build_node enumerates each folder, resolves entries of unknown type with stat, and drops hidden
 * and non-Markdown entries. It cuts linked folders that lead back to an ancestor, using a chain of
 * WalkStep objects that live on the recursion stack. Children are ordered by kind and then by a
 * lower-case key computed once per child. workspace_node_json sizes the text with node_json_size
 * before append_node_json writes it, so those two must stay in step.
 */
#include "host/workspace_listing.h"

#include <unicode/ucasemap.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "host/json_text.h"
#include "host/link_cycle.h"
#include "host/path_text.h"
#include "host/utf8_decode.h"

namespace velora {
namespace {

// One shared ICU case map for the root locale, opened on first use and closed at program exit. A
// failed open leaves it null, and workspace_sort_key then falls back to ASCII lowering. C++ runs a
// function-local static initialiser only once, even when the first calls are concurrent.
const UCaseMap* root_case_map() {
  struct Closer {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
  };
  static const std::unique_ptr<UCaseMap, Closer> map = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* opened = ucasemap_open("", 0, &status);  // "": the root locale
    return std::unique_ptr<UCaseMap, Closer>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return map.get();
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only A-Z change; every other byte, including the bytes of multi-byte sequences, passes through
// untouched.
std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

// A child with its sort key computed once, before sorting.
struct KeyedNode {
  std::string key;
  WorkspaceNode node;
};

// Folders come before files; within a kind, keys compare bytewise. For a.md and A.md, both keys
// are "a.md", so neither sorts before the other and stable_sort keeps their enumeration order.
bool sorts_before(const KeyedNode& a, const KeyedNode& b) {
  if (a.node.kind != b.node.kind) return a.node.kind == NodeKind::Directory;
  return a.key < b.key;  // char_traits<char> compares bytes as unsigned
}

// `above` is the walk step of the folder holding this one (none for the
// root).
WorkspaceNode build_node(FileSystem& fs, const std::string& fs_path, std::string name_text,
                         std::string path_text, int depth, WalkStep* above) {
  // The node is a directory even when the folder cannot be read or the depth limit is reached.
  // Those early returns leave it without children and create no WalkStep.
  WorkspaceNode node{std::move(name_text), std::move(path_text), NodeKind::Directory, {}};
  std::vector<DirectoryEntry> entries;
  // At kMaxTreeDepth the folder is listed but never opened. With the root at depth 0, folders down
  // to depth 8 appear, and those at depth 8 are empty.
  if (depth >= kMaxTreeDepth || fs.read_directory(fs_path, &entries) != 0) return node;
  // Links this folder to the step above it, and linked children are checked against that chain. It
  // must outlive the recursive calls that receive &step.
  WalkStep step(fs_path, above);

  std::vector<KeyedNode> children;
  for (DirectoryEntry& entry : entries) {
    const bool valid_name = is_valid_utf8(entry.name);
    // The hidden-name rule applies only to valid UTF-8 names, so an ill-formed name that starts
    // with '.' is kept.
    if (valid_name && !entry.name.empty() && entry.name.front() == '.') continue;  // hidden

    std::string entry_fs_path = path_join(fs_path, entry.name);
    bool is_directory = entry.hint == EntryHint::Directory;
    bool is_regular = entry.hint == EntryHint::Regular;
    bool leads_back = false;  // a linked folder listed with no children
    if (entry.hint == EntryHint::Unknown) {  // a link, or the type is not known
      FileStatus status;
      if (fs.stat(entry_fs_path, &status) != 0) continue;  // e.g. a dangling link
      is_directory = status.type == FileType::Directory;
      is_regular = status.type == FileType::Regular;
      // Only entries resolved through stat are checked for cycles; an entry whose hint already
      // says Directory is recursed into directly.
      leads_back = is_directory && step.leads_back(fs, folder_id(status));
    }
    // Folders are kept whatever their name; files only when they are regular and
    // is_markdown_file_name accepts them.
    if (!is_directory && !(is_regular && is_markdown_file_name(entry.name))) continue;

    // An ill-formed name becomes "" while its path shows it with U+FFFD. The key of "" is "",
    // which sorts before every non-empty key, so such entries come first within their kind.
    std::string entry_name = valid_name ? entry.name : std::string();
    std::string entry_path = path_join(node.path, valid_name ? entry.name : utf8_lossy(entry.name));
    std::string key = workspace_sort_key(entry_name);
    // A folder that closes a cycle is kept as an empty directory rather than skipped, so the link
    // itself still shows.
    if (leads_back) {
      children.push_back({std::move(key), WorkspaceNode{std::move(entry_name), std::move(entry_path),
                                                        NodeKind::Directory, {}}});
    } else if (is_directory) {
      children.push_back({std::move(key), build_node(fs, entry_fs_path, std::move(entry_name),
                                                     std::move(entry_path), depth + 1, &step)});
    } else {
      children.push_back({std::move(key), WorkspaceNode{std::move(entry_name), std::move(entry_path),
                                                        NodeKind::File, {}}});
    }
  }

  std::stable_sort(children.begin(), children.end(), sorts_before);
  node.children.reserve(children.size());
  for (KeyedNode& child : children) node.children.push_back(std::move(child.node));
  return node;
}

// Shared by node_json_size and append_node_json; changing either fragment without the other breaks
// the exact size count.
constexpr std::string_view kFileTail = ",\"kind\":\"file\"}";
constexpr std::string_view kDirectoryTail = ",\"kind\":\"directory\",\"children\":[";

// The exact length of the node's JSON, so the text is allocated once.
std::size_t node_json_size(const WorkspaceNode& node) {
  // The literal is the fixed text around the two values, 16 bytes.
  std::size_t size = std::string_view("{\"name\":,\"path\":").size() + json_string_size(node.name) +
                     json_string_size(node.path);
  if (node.kind == NodeKind::File) return size + kFileTail.size();
  // For a folder, the size adds the tail, 2 bytes for the closing "]}" and one comma between
  // neighbouring children. For example, three children add 2 + 2 bytes besides the tail and their
  // own JSON.
  size += kDirectoryTail.size() + 2 + (node.children.empty() ? 0 : node.children.size() - 1);
  for (const WorkspaceNode& child : node.children) size += node_json_size(child);
  return size;
}

// Writes depth-first, in the same pieces and order that node_json_size counts.
void append_node_json(std::string& out, const WorkspaceNode& node) {
  out.append("{\"name\":");
  append_json_string_reserved(out, node.name);
  out.append(",\"path\":");
  append_json_string_reserved(out, node.path);
  if (node.kind == NodeKind::File) {
    out.append(kFileTail);
    return;
  }
  out.append(kDirectoryTail);
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i != 0) out.push_back(',');
    append_node_json(out, node.children[i]);
  }
  out.append("]}");
}

}  // namespace

std::string workspace_sort_key(std::string_view name) {
  if (is_ascii(name)) return ascii_lower(name);  // the full mapping agrees on ASCII
  const UCaseMap* map = root_case_map();
  if (map != nullptr) {
    // Lower-casing can grow UTF-8 text (U+0130 -> "i" U+0307, 2 -> 3 bytes,
    // U+023A -> U+2C65, 2 -> 3 bytes): start with room for that, retry once
    // with the exact size ICU reports.
    std::string lower(name.size() * 3 / 2 + 4, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
      UErrorCode status = U_ZERO_ERROR;
      const int32_t length =
          ucasemap_utf8ToLower(map, lower.data(), static_cast<int32_t>(lower.size()), name.data(),
                               static_cast<int32_t>(name.size()), &status);
      // On overflow, ICU still reports the length it needs, so the buffer is resized to exactly
      // that and tried once more. A second overflow, or any other failure, ends in ASCII lowering.
      if (status == U_BUFFER_OVERFLOW_ERROR) {
        lower.assign(static_cast<std::size_t>(length), '\0');
        continue;
      }
      if (U_FAILURE(status)) break;
      lower.resize(static_cast<std::size_t>(length));
      return lower;
    }
  }
  return ascii_lower(name);  // ICU unavailable: the best that remains
}

std::weak_ordering compare_workspace_nodes(const WorkspaceNode& a, const WorkspaceNode& b) {
  if (a.kind != b.kind) {
    return a.kind == NodeKind::Directory ? std::weak_ordering::less : std::weak_ordering::greater;
  }
  // Recomputes both keys on every call, unlike the listing, which keys each child once. The order
  // matches sorts_before.
  const int order = workspace_sort_key(a.name).compare(workspace_sort_key(b.name));
  return order < 0 ? std::weak_ordering::less
                   : order > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

WorkspaceNode build_workspace_node(FileSystem& fs, const std::string& path, int depth) {
  std::string name;
  // The name stays empty when the path has no last component, as with "/", or when that component
  // is not valid UTF-8. The path text is the whole path, decoded lossily.
  if (const auto last = path_file_name(path); last && is_valid_utf8(*last)) name = std::string(*last);
  // nullptr: there is no step above the starting folder, so cycle checks begin with it.
  return build_node(fs, path, std::move(name), utf8_lossy(path), depth, nullptr);
}

Result<WorkspaceNode> list_workspace(FileSystem& fs, const std::string& root_path) {
  FileStatus status;
  // Any stat failure, not only a missing path, is reported as NotFound.
  if (fs.stat(root_path, &status) != 0) return HostError::not_found(root_path);
  if (status.type != FileType::Directory) return HostError::io("not a directory: " + root_path);
  return build_workspace_node(fs, root_path, 0);
}

std::string workspace_node_json(const WorkspaceNode& node) {
  std::string json;
  json.reserve(node_json_size(node));
  append_node_json(json, node);
  return json;
}

}  // namespace velora
