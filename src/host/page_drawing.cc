/*
 * Chooses composited drawing only when the GPU device folder can be read and lists a name starting
 * with "renderD"; any read error means direct drawing.
 */
#include "host/page_drawing.h"

#include <string>
#include <vector>

namespace velora {

PageDrawing page_drawing(FileSystem& files) {
  std::vector<DirectoryEntry> entries;
  if (files.read_directory(std::string(kGpuDeviceFolder), &entries) != 0) return PageDrawing::kDirect;
  for (const DirectoryEntry& entry : entries) {
    if (entry.name.starts_with("renderD")) return PageDrawing::kComposited;
  }
  return PageDrawing::kDirect;
}

}  // namespace velora
