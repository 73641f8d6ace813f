// How the web view draws the page: through GL, composited, where the machine
// has a graphics processor to draw with, or directly on the processor where
// it has none.
//
// Without a GPU render node, GL is Mesa's software rasteriser, and compositing
// through it costs more than drawing the page directly: under Xvfb, a typed
// key in a 1 MB note took 73 ms to reach the screen composited, against 28 ms
// drawn directly, and the first page frame came a few hundred ms later.
#pragma once

#include <string_view>

#include "host/file_system.h"

namespace velora {

enum class PageDrawing { kComposited, kDirect };

// Where the kernel lists GPU devices; a render node is named "renderD<n>".
inline constexpr std::string_view kGpuDeviceFolder = "/dev/dri";

// Composited when `kGpuDeviceFolder` lists a render node. A display-only
// device ("card<n>" alone, as a plain frame buffer has) does not count: GL
// on it is the software rasteriser too.
PageDrawing page_drawing(FileSystem& files);

}  // namespace velora
