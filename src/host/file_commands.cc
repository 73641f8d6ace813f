#include "host/file_commands.h"

#include <cstdio>

#include "host/json_text.h"
#include "host/path_text.h"
#include "host/utf8_decode.h"
#include "host/whole_file_read.h"

namespace velora {

std::string_view encoding_name(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8Bom ? "utf-8-bom" : "utf-8";
}

std::string_view line_ending_name(LineEnding eol) { return eol == LineEnding::CrLf ? "crlf" : "lf"; }

std::string read_file_result_json(const ReadFileResult& result) {
  std::string json;
  json.reserve(json_string_size(result.content) + 64);
  json.append("{\"content\":");
  append_json_string_reserved(json, result.content);
  json.append(",\"encoding\":");
  append_json_string(json, encoding_name(result.encoding));
  json.append(",\"eol\":");
  append_json_string(json, line_ending_name(result.eol));
  json.push_back('}');
  return json;
}

ReadFileResult decode_file_text(std::string bytes) {
  ReadFileResult result;
  std::size_t start = 0;
  if (std::string_view(bytes).starts_with("\xEF\xBB\xBF")) {
    result.encoding = TextEncoding::Utf8Bom;
    start = 3;
  }
  // Decoding, the CR LF test and the line-ending rewrite in one pass, in the
  // buffer the file was read into.
  if (utf8_lossy_with_lf_in_place(bytes, start)) result.eol = LineEnding::CrLf;
  result.content = std::move(bytes);
  return result;
}

HostResult<ReadFileResult> read_file(FileSystem& fs, const std::string& path) {
  FileStatus status;
  if (fs.stat(path, &status) != 0) return HostError::not_found(path);
  // A FIFO, device or socket is refused without being opened at all:
  // opening some devices has effects of its own.
  if (status.type == FileType::Other) return not_a_regular_file(path);
  auto bytes = read_whole_regular_file(fs, path);
  if (!bytes.ok()) return bytes.error();
  return decode_file_text(std::move(bytes.value()));
}

std::atomic<std::uint64_t>& temp_name_counter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

std::optional<HostError> write_file(FileSystem& fs, const std::string& path, std::string_view content) {
  // 1. The parent folder; "" (a bare name) is the current folder.
  const auto parent = path_parent(path);
  if (!parent) return HostError::io("destination has no parent directory");

  // 2. The name for the temporary file.
  const auto file_name = path_file_name(path);
  const std::string name =
      file_name && is_valid_utf8(*file_name) ? std::string(*file_name) : std::string("file");

  // 3. The temporary path beside the destination.
  const std::uint64_t counter = temp_name_counter().fetch_add(1);
  const std::string temp_path =
      path_join(*parent, "." + name + ".tmp." + std::to_string(current_process_id()) + "." +
                             std::to_string(counter));

  // When a file is replaced, the new one keeps its permission bits (rwx for
  // owner, group and others; set-id and sticky bits are not carried over), so
  // a private note does not become readable by others through the umask.
  FileStatus destination;
  const bool replacing = fs.stat(path, &destination) == 0 && destination.type == FileType::Regular;

  // 4 to 8. On a failure: close what is open, delete the temporary path (a
  // failed delete is ignored), report the failing step's system text.
  FileHandle handle = -1;
  if (const int error = fs.open_for_write(temp_path, &handle); error != 0) {
    fs.remove(temp_path);
    return HostError::from_errno(error);
  }
  int error = 0;
  if (replacing) error = fs.set_permissions(handle, destination.mode & 0777);
  if (error == 0) error = fs.write_all(handle, content);
  if (error == 0) error = fs.sync(handle);
  if (error != 0) {
    fs.close(handle);
    fs.remove(temp_path);
    return HostError::from_errno(error);
  }
  if ((error = fs.close(handle)) != 0 || (error = fs.rename(temp_path, path)) != 0) {
    fs.remove(temp_path);
    return HostError::from_errno(error);
  }

  // Make the rename itself durable. A failure here is not the save's
  // failure: the new content is complete, flushed and in place under the
  // destination's name, and an error would only make the user save again
  // for nothing. It is reported on the standard error stream instead.
  const std::string folder = parent->empty() ? std::string(".") : std::string(*parent);
  if (const int sync_error = fs.sync_directory(folder); sync_error != 0) {
    std::fprintf(stderr, "velora: saved but could not flush folder %s: %s\n", folder.c_str(),
                 system_error_text(sync_error).c_str());
  }
  return std::nullopt;
}

}  // namespace velora
