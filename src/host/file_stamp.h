// A file's stamp: what tells the page that the file on disk is still the
// one it read or wrote (size and modification time) and which file it is
// (device and inode, so one file reached through two paths is one tab).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "host/file_system.h"

namespace velora {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stamp_of(const FileStatus& status);

// The stamp of the file at `path` (links followed), or nothing when it
// cannot be had (missing, unreadable folder on the way).
std::optional<FileStamp> file_stamp(FileSystem& fs, const std::string& path);

// {"size":N,"mtimeNs":"…","dev":"…","ino":"…"}: the three large numbers as
// decimal texts, which a script number could not hold exactly.
std::string file_stamp_json(const FileStamp& stamp);
// The same record as the page sends it back; nothing when it is not one.
std::optional<FileStamp> parse_file_stamp(const nlohmann::json& value);

}  // namespace velora
