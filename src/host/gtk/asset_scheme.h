// Serves the compiled-in page under the app scheme: "velora://app/…" maps to
// the asset table by path. Nothing is read from disk.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "host/page_assets.h"

namespace velora {

void register_asset_scheme(WebKitWebContext* context, std::span<const CompressedAsset> table);

}  // namespace velora
