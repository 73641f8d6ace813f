#include "host/local_image_route.h"

#include <array>
#include <cerrno>

#include "host/percent_text.h"

namespace velora {
namespace {

bool ends_with_ascii_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An SVG file is text: an optional byte-order mark, blanks, then markup (an
// XML declaration, a comment, a doctype or the element itself) and an <svg
// element near the start.
bool looks_like_svg(std::string_view head) {
  if (starts_with(head, "\xEF\xBB\xBF")) head.remove_prefix(3);
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || head[first] != '<') return false;
  return head.find("<svg") != std::string_view::npos;
}

LocalImage not_served(LocalImageStatus status, std::string reason) {
  LocalImage image;
  image.status = status;
  image.reason = std::move(reason);
  return image;
}

}  // namespace

bool is_local_image_request(std::string_view request_path) {
  return starts_with(request_path, kLocalImageRoutePrefix);
}

std::optional<std::string> local_image_file(std::string_view request_path) {
  if (!is_local_image_request(request_path)) return std::nullopt;
  // The prefix's last "/" is the path's root.
  std::optional<std::string> path = percent_decoded(request_path.substr(kLocalImageRoutePrefix.size() - 1));
  if (!path || *path == "/" || path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string_view sniff_image_type(std::string_view head) {
  if (starts_with(head, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with(head, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts_with(head, "GIF87a") || starts_with(head, "GIF89a")) return "image/gif";
  if (starts_with(head, "RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP") return "image/webp";
  // An ISO media file whose major brand is AVIF (a still or a sequence).
  if (head.size() >= 12 && head.substr(4, 4) == "ftyp" && (head.substr(8, 4) == "avif" || head.substr(8, 4) == "avis")) {
    return "image/avif";
  }
  if (looks_like_svg(head.substr(0, 4096))) return "image/svg+xml";
  return "";
}

bool has_image_extension(std::string_view path) {
  constexpr std::array<std::string_view, 7> kExtensions = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".avif", ".svg"};
  for (const std::string_view extension : kExtensions) {
    if (ends_with_ascii_ignoring_case(path, extension)) return true;
  }
  return false;
}

LocalImage read_local_image(FileSystem& fs, const std::string& path, std::uint64_t max_bytes) {
  // The name is judged before anything is opened: a file that is no
  // picture by name is never touched.
  if (!has_image_extension(path)) return not_served(LocalImageStatus::Refused, "not a picture's name: " + path);
  FileHandle handle = -1;
  if (const int error = fs.open_for_read(path, &handle); error != 0) {
    return not_served(error == ENOENT || error == ENOTDIR ? LocalImageStatus::NotFound : LocalImageStatus::Refused,
                      "cannot open: " + path);
  }
  FileStatus status;
  int error = fs.status(handle, &status);
  std::string bytes;
  const bool readable = error == 0 && status.type == FileType::Regular && status.size <= max_bytes;
  if (readable) error = fs.read_to_end(handle, &bytes);
  fs.close(handle);  // nothing was written: a close error changes nothing
  if (error != 0) return not_served(LocalImageStatus::Refused, "cannot read: " + path);
  if (status.type == FileType::Directory) return not_served(LocalImageStatus::NotFound, "a folder: " + path);
  if (status.type != FileType::Regular) return not_served(LocalImageStatus::Refused, "not a regular file: " + path);
  // Checked on what was read too: the file may have grown since its status.
  if (!readable || bytes.size() > max_bytes) return not_served(LocalImageStatus::TooLarge, "too large: " + path);
  const std::string_view type = sniff_image_type(bytes);
  if (type.empty()) return not_served(LocalImageStatus::Refused, "not a picture: " + path);
  LocalImage image;
  image.status = LocalImageStatus::Served;
  image.content_type = type;
  image.bytes = std::move(bytes);
  return image;
}

}  // namespace velora
