// Serves the compiled-in page under the app scheme: "velora://app/…" maps to
// the asset table by path; every other host, and every path the table does
// not hold, answers 404. Every answer carries the page's
// Content-Security-Policy. Nothing is read from disk.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "host/page_assets.h"

namespace velora {

void register_asset_scheme(WebKitWebContext* context, std::span<const CompressedAsset> table);

}  // namespace velora
