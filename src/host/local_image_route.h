// Pictures a document shows from the local disk, served by the app's scheme
// at velora://app/local-image/<absolute path, percent-encoded>. The route
// hands out image files and nothing else: a regular file (links followed)
// with a picture's extension whose first bytes are that kind of picture, up
// to a size cap. Whatever else is asked for is refused, so a document cannot
// make the page read other files through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_system.h"

namespace velora {

// The route's request paths start with this (the file's own path follows).
inline constexpr std::string_view kLocalImageRoutePrefix = "/local-image/";

// Larger files are refused; a document's pictures are far smaller.
inline constexpr std::uint64_t kLocalImageMaxBytes = 20 * 1024 * 1024;

// The policy each answer of the route carries: an SVG opened on its own is a
// document, and its scripts must never run.
inline constexpr std::string_view kLocalImageContentSecurityPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; sandbox";

// Whether a request path belongs to the route at all.
bool is_local_image_request(std::string_view request_path);

// The absolute file path a request of the route names: the part after the
// prefix, percent-decoded, with its leading "/". Nothing for a malformed
// escape, an encoded NUL or an empty path.
std::optional<std::string> local_image_file(std::string_view request_path);

// The picture's content type judged by its first bytes, or "" when they are
// none of PNG, JPEG, GIF, WebP, AVIF or SVG.
std::string_view sniff_image_type(std::string_view head);

// Whether the name ends with a picture's extension (.png .jpg .jpeg .gif
// .webp .avif .svg, any case).
bool has_image_extension(std::string_view path);

enum class LocalImageStatus {
  Served,    // `bytes` and `content_type` are set
  NotFound,  // nothing there, or a folder
  Refused,   // not a regular file, not a picture, or unreadable
  TooLarge,  // over the cap
};

struct LocalImage {
  LocalImageStatus status = LocalImageStatus::Refused;
  std::string content_type;
  std::string bytes;
  std::string reason;  // for the log when not served
};

// Reads the picture at `path` under the rules above. The kind is judged on
// the opened file, so a FIFO or device is refused without being read.
LocalImage read_local_image(FileSystem& fs, const std::string& path,
                            std::uint64_t max_bytes = kLocalImageMaxBytes);

}  // namespace velora
