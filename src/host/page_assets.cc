/*
 * Serves the compiled page's files. It picks a content type by extension and looks up a table
 * entry by exact request path. It then decompresses the entry's Brotli bytes into a buffer sized
 * from the recorded length, turning every failure into an error result rather than an exception.
 */
#include "host/page_assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace velora {
namespace {

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Only the text's character is lowered, so the suffixes must be written in lower case;
  // "/Logo.PNG" then matches ".png".
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

}  // namespace

std::string_view content_type_for_path(std::string_view path) {
  // Text types carry their charset so nothing falls back to a guess.
  constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  // The first suffix in table order wins; "/archive.js.map" ends in none of them and gets
  // octet-stream.
  for (const auto& [extension, type] : kTypes) {
    if (ends_with_ignoring_case(path, extension)) return type;
  }
  return "application/octet-stream";
}

const CompressedAsset* find_asset(std::span<const CompressedAsset> table, std::string_view request_path) {
  // Apart from the root aliases there is no normalising: "/INDEX.HTML", "index.html" and
  // "/../index.html" find nothing.
  const std::string_view path = request_path.empty() || request_path == "/" ? "/index.html" : request_path;
  const auto found = std::find_if(table.begin(), table.end(), [&](const CompressedAsset& asset) { return asset.path == path; });
  return found == table.end() ? nullptr : &*found;
}

DecodedAsset decompress_asset(const CompressedAsset& asset) noexcept {
  std::string bytes;
  try {
    // resize may throw for a huge recorded size; catching std::exception keeps the noexcept
    // promise.
    bytes.resize(asset.original_size);
  } catch (const std::exception&) {
    return failure("out of memory decoding " + std::string(asset.path));
  }
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  std::size_t decoded_size = bytes.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      asset.compressed.size(), asset.compressed.data(), &decoded_size, reinterpret_cast<std::uint8_t*>(bytes.data()));
  // A stream that is cut short or needs more room than recorded fails the result check; one that
  // ends early fails the size check.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.original_size) {
    return failure("corrupt compressed asset " + std::string(asset.path));
  }
  return bytes;
}

}  // namespace velora
