// The names of the files a save makes beside its destination: the
// temporary file that is renamed over it, and the copy of the old content
// kept while a file is overwritten in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velora {

// What a save's side file is for; the word in its name.
enum class SideFileKind {
  Temporary,  // ".tmp.": the new content, renamed over the destination
  Backup,     // ".bak.": the old content, while the file is overwritten in place
};

// "." + name + ".tmp." + pid + "." + counter (".bak." for a backup). When
// that would be longer than `max_length` bytes, the name is cut (at a
// character boundary) so that it fits: the process id and the counter,
// which keep two saves apart, are always whole.
std::string side_file_name(std::string_view name, SideFileKind kind, std::uint64_t pid,
                           std::uint64_t counter, std::size_t max_length);

// The process id in `file_name` when it is exactly a temporary name this
// program makes ("." + any name + ".tmp." + pid + "." + counter, both
// numbers in plain decimal); none for anything else, backups included.
std::optional<std::uint64_t> temporary_name_owner(std::string_view file_name);

}  // namespace velora
