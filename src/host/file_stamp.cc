/*
 * Builds a FileStamp from file metadata and converts it to and from the JSON record the page
 * exchanges. Size travels as a JSON number, and modification time, device and inode travel as
 * decimal strings. Parsing rejects the whole record when any field is missing or malformed.
 */
#include "host/file_stamp.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace velora {
namespace {

// Reads `key` as a whole decimal string. It gives nothing when the key is absent, not a string, or
// empty, has trailing characters (as in "12x"), or overflows Number; for an unsigned Number, a
// leading '-' is also rejected.
template <typename Number>
std::optional<Number> decimal(const nlohmann::json& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_string()) return std::nullopt;
  const auto& text = found->get_ref<const std::string&>();
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

FileStamp stamp_of(const FileStatus& status) {
  return FileStamp{status.size, status.modified_ns, status.device, status.inode};
}

std::optional<FileStamp> file_stamp(FileSystem& fs, const std::string& path) {
  FileStatus status;
  // Any stat error, whatever the errno, comes out as no stamp.
  if (fs.stat(path, &status) != 0) return std::nullopt;
  return stamp_of(status);
}

std::string file_stamp_json(const FileStamp& stamp) {
  // Example: size 10, time 5, device 1, inode 2 gives
  // {"size":10,"mtimeNs":"5","dev":"1","ino":"2"}, the form parse_file_stamp reads back.
  return "{\"size\":" + std::to_string(stamp.size) + ",\"mtimeNs\":\"" + std::to_string(stamp.modified_ns) +
         "\",\"dev\":\"" + std::to_string(stamp.device) + "\",\"ino\":\"" + std::to_string(stamp.inode) + "\"}";
}

std::optional<FileStamp> parse_file_stamp(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto size = value.find("size");
  // Only an unsigned JSON integer is accepted as size; a negative, fractional or quoted size
  // rejects the record.
  if (size == value.end() || !size->is_number_unsigned()) return std::nullopt;
  const auto modified = decimal<std::int64_t>(value, "mtimeNs");
  const auto device = decimal<std::uint64_t>(value, "dev");
  const auto inode = decimal<std::uint64_t>(value, "ino");
  // One bad string field rejects the whole record; no partial stamp is returned.
  if (!modified || !device || !inode) return std::nullopt;
  return FileStamp{size->get<std::uint64_t>(), *modified, *device, *inode};
}

}  // namespace velora
