/*
 * Splits POSIX path text into parent, file name and extension without touching the disk.
 * last_component finds the final component once. It uses trim_end to drop trailing separators and
 * "." components, and records how long a leading root "/" or "./" is so that trimming never eats
 * it. path_parent, path_file_name and path_extension each choose their answer from the component's
 * kind.
 */
#include "host/path_text.h"

namespace velora {
namespace {

enum class ComponentKind { None, Root, CurrentDir, Normal, ParentDir };

struct LastComponent {
  ComponentKind kind = ComponentKind::None;
  std::size_t begin = 0;  // a Normal or ParentDir component is path[begin, end)
  std::size_t end = 0;
  std::size_t head = 0;   // length of the root "/" or of a leading "." component
};

// Drops separators and "." components from the end of path[0, length),
// never reaching into the first `head` characters.
std::size_t trim_end(std::string_view path, std::size_t length, std::size_t head) {
  for (;;) {
    while (length > head && path[length - 1] == '/') --length;
    // A "." is dropped only as a whole component: the character before it is a separator or the
    // head. E.g. "notes/a.md/." loses "." then "/" and ends at 10, "notes/a.md"; "/." stops at 1,
    // the root.
    if (length > head && path[length - 1] == '.' && (length - 1 == head || path[length - 2] == '/')) {
      --length;
      continue;
    }
    return length;
  }
}

LastComponent last_component(std::string_view path) {
  LastComponent last;
  const bool rooted = !path.empty() && path.front() == '/';
  // ".." is neither rooted nor current-dir, so its head is 0 and it becomes a ParentDir component.
  const bool current_dir = !rooted && (path == "." || path.starts_with("./"));
  last.head = (rooted || current_dir) ? 1 : 0;
  const std::size_t end = trim_end(path, path.size(), last.head);
  if (end > last.head) {
    // The component starts after the last separator before `end`, or at 0 for a bare name.
    const std::size_t slash = path.rfind('/', end - 1);
    last.begin = slash == std::string_view::npos ? 0 : slash + 1;
    if (last.begin < last.head) last.begin = last.head;
    last.end = end;
    last.kind = path.substr(last.begin, end - last.begin) == ".." ? ComponentKind::ParentDir
                                                                  : ComponentKind::Normal;
  } else if (current_dir) {
    last.kind = ComponentKind::CurrentDir;
  } else if (rooted) {
    last.kind = ComponentKind::Root;
  }
  return last;
}

}  // namespace

std::optional<std::string_view> path_parent(std::string_view path) {
  const LastComponent last = last_component(path);
  switch (last.kind) {
    case ComponentKind::Normal:
    case ComponentKind::ParentDir:
      // The parent is trimmed the same way but never below the head, so "./a.md" keeps "." and
      // "/a.md" keeps "/".
      return path.substr(0, trim_end(path, last.begin, last.head));
    case ComponentKind::CurrentDir:
      // A lone "." or "./" with nothing after it has the empty parent, the current folder.
      return path.substr(0, 0);
    case ComponentKind::None:
    case ComponentKind::Root:
      break;
  }
  return std::nullopt;
}

std::optional<std::string_view> path_file_name(std::string_view path) {
  const LastComponent last = last_component(path);
  if (last.kind != ComponentKind::Normal) return std::nullopt;
  return path.substr(last.begin, last.end - last.begin);
}

std::optional<std::string_view> path_extension(std::string_view path) {
  const auto name = path_file_name(path);
  if (!name) return std::nullopt;
  const std::size_t dot = name->rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name->substr(dot + 1);
}

std::string path_join(std::string_view parent, std::string_view name) {
  std::string joined;
  joined.reserve(parent.size() + 1 + name.size());
  joined.append(parent);
  if (!parent.empty() && parent.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

bool is_absolute_path(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool is_markdown_file_name(std::string_view path) {
  const auto extension = path_extension(path);
  return extension && extension->size() == 2 && ((*extension)[0] | 0x20) == 'm' &&
         ((*extension)[1] | 0x20) == 'd';
}

}  // namespace velora
