// POSIX path pieces on raw path text, with the component rules the Parts
// assume (those of Rust's std::path): repeated and trailing separators and
// "." components in the middle or at the end do not count; ".." does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora {

// The path without its last component, trailing separators trimmed; empty
// for a bare name (the current folder). None for "", "/" and anything that
// ends at the root.  "a/b.md" -> "a", "/a.md" -> "/", "b.md" -> "".
std::optional<std::string_view> path_parent(std::string_view path);

// The last component when it is a name (not the root, "." or "..").
// "a/b.md/" -> "b.md", "/" -> none, "a/.." -> none.
std::optional<std::string_view> path_file_name(std::string_view path);

// The part of the file name after its last dot; none when the name has no
// dot or its only dot is the first character (".md" has no extension).
std::optional<std::string_view> path_extension(std::string_view path);

// `parent` + "/" + `name`, the separator added only when `parent` is not
// empty and does not already end in one.
std::string path_join(std::string_view parent, std::string_view name);

// POSIX: the path starts with "/".
bool is_absolute_path(std::string_view path);

// True when the extension is exactly two characters equal to "md" ignoring
// ASCII case.
bool is_markdown_file_name(std::string_view path);

}  // namespace velora
