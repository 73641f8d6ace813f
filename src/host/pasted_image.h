// "save_pasted_image": a picture pasted into a document is kept as a PNG file
// in an "assets" folder beside the document, so the Markdown can point at it
// with a relative address that travels with the document's folder.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/file_system.h"
#include "host/result.h"

namespace velora {

// The largest picture accepted, decoded: far above any screenshot, low
// enough that a mistaken paste cannot fill the disk or the memory.
inline constexpr std::size_t kMaxPastedImageBytes = 50u * 1024 * 1024;

// The folder the pictures go into, beside the document.
inline constexpr std::string_view kPastedImageFolder = "assets";

// The file name's stem for a picture pasted at `when`, in local time:
// "2026-12-16-001503".
std::string pasted_image_stem(std::chrono::system_clock::time_point when);

struct PastedImage {
  std::string document_path;  // absolute; the document's folder must exist
  std::string png_base64;     // the picture's bytes, base64 (standard alphabet, padded)
  std::string stem;           // pasted_image_stem of the paste's time
  std::size_t max_bytes = kMaxPastedImageBytes;
};

// Decodes the picture, checks it is a PNG within the size limit, makes
// "assets" (0755) beside the document when it is missing, and writes the
// picture as "<stem>.png", or "<stem>-2.png", "-3", … when the name is taken:
// an existing file is never replaced. The name is claimed by creating the
// file exclusively; the bytes then arrive through write_file's temporary and
// rename, so no reader sees half a picture. Refused with a clear text: a
// relative document path, text that is not base64, bytes without the PNG
// signature, a picture over the limit, an "assets" that is not a folder or
// leads out of the document's folder. Answers the address relative to the
// document's folder, e.g. "assets/2026-12-16-001503.png".
Result<std::string> save_pasted_image(FileSystem& fs, const PastedImage& image);

}  // namespace velora
