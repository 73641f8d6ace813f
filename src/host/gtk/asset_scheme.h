// Serves the compiled-in page under the app scheme: "velora://app/…" maps to
// the asset table by path; every other host, and every path the table does
// not hold, answers 404. Every answer carries the page's
// Content-Security-Policy. Nothing is read from disk.
#pragma once

#include <webkit2/webkit2.h>

#include <span>
#include <string>

#include "host/page_assets.h"

namespace velora {

void register_asset_scheme(WebKitWebContext* context, std::span<const CompressedAsset> table);

// Keeps a long text for the page to fetch once from the scheme's hand-off
// route (text_handoff.h) and returns its address. Main thread only.
std::string hand_off_to_page(std::string text);

}  // namespace velora
