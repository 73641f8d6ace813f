#include "host/frontmatter_read.h"

#include "host/file_commands.h"
#include "host/host_error.h"
#include "host/json_text.h"
#include "host/whole_file_read.h"

namespace velora {
namespace {

constexpr std::string_view kDashes = "---";

// Offset just past an LF or CR LF at `at`, or none.
std::optional<std::size_t> line_break_end(std::string_view text, std::size_t at) {
  if (text.substr(at).starts_with('\n')) return at + 1;
  if (text.substr(at).starts_with("\r\n")) return at + 2;
  return std::nullopt;
}

// A prefix cut in the middle of the file keeps whole lines only: a split
// character would decode differently, and the legacy encodings' characters
// never hold a CR or LF byte.
std::string_view whole_lines(std::string_view prefix) {
  const std::size_t last_break = prefix.find_last_of("\r\n");
  return last_break == std::string_view::npos ? std::string_view() : prefix.substr(0, last_break + 1);
}

}  // namespace

std::optional<std::size_t> frontmatter_block_end(std::string_view text) {
  if (!text.starts_with(kDashes)) return std::nullopt;
  const auto source_start = line_break_end(text, kDashes.size());
  if (!source_start) return std::nullopt;
  for (std::size_t lf = text.find("\n---", *source_start); lf != std::string_view::npos;
       lf = text.find("\n---", lf + 1)) {
    if (const auto end = line_break_end(text, lf + 1 + kDashes.size())) return end;
  }
  return std::nullopt;
}

Result<std::optional<std::string>> read_frontmatter(FileSystem& fs, const std::string& path, std::size_t limit) {
  FileStatus status;
  if (fs.stat(path, &status) != 0) return HostError::not_found(path);
  if (status.type == FileType::Other) return not_a_regular_file(path);
  // One byte more than the limit tells whether the file goes on.
  auto bytes = read_regular_file_prefix(fs, path, limit + 1);
  if (!bytes.ok()) return bytes.error();
  std::string_view prefix = bytes.value();
  if (prefix.size() > limit) prefix = whole_lines(prefix.substr(0, limit));
  std::string text = decode_short_file_text(std::string(prefix)).content;
  const auto end = frontmatter_block_end(text);
  if (!end) return std::optional<std::string>();
  text.resize(*end);
  return std::optional<std::string>(std::move(text));
}

std::string frontmatter_read_json(const std::optional<std::string>& block) {
  return "{\"frontmatter\":" + (block ? json_string(*block) : std::string("null")) + "}";
}

}  // namespace velora
