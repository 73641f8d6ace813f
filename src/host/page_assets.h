// The page's files as compiled into the program: a table of Brotli-compressed
// entries keyed by absolute path, generated at build time from the page's
// build output.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "host/result.h"

namespace velora {

struct CompressedAsset {
  std::string_view path;          // "/index.html", "/assets/index-….js"
  std::string_view content_type;  // as served
  std::size_t original_size = 0;  // the decoder needs it up front
  std::span<const unsigned char> compressed;
};

// The generated table; defined by the program's asset table source, which
// only the program (not the unit tests) links.
std::span<const CompressedAsset> compiled_page_assets();

// The Content-Security-Policy every answer of the app scheme carries: scripts
// only from the app and no eval; no connections but to the app; no frames,
// workers, plug-ins or forms. Style sheets come from the app; the editor
// puts its own rules into <style> elements, hence 'unsafe-inline' for
// styles. Pictures in documents may come from anywhere on the web.
inline constexpr std::string_view kPageContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob: http: https:; font-src 'self' data:; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The content type served for a file name, by extension.
std::string_view content_type_for_path(std::string_view path);

// The entry a request path names; "/" and "" name "/index.html". nullptr
// when the table has no such entry.
const CompressedAsset* find_asset(std::span<const CompressedAsset> table, std::string_view request_path);

// The original bytes, or the text of what went wrong.
using DecodedAsset = Result<std::string, std::string>;

// Decompresses one entry and checks it has the recorded size. Never throws.
DecodedAsset decompress_asset(const CompressedAsset& asset) noexcept;

}  // namespace velora
