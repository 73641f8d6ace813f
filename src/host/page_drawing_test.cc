/*
 * Runs page_drawing over a faked device folder for each case: missing or unreadable folders, an
 * empty folder, display-only devices and render nodes. Composited drawing is expected only where a
 * "renderD" name appears.
 */
#include "host/page_drawing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace velora {
namespace {

// The disk, except that the GPU device folder lists what the case says.
class DeviceFolder : public SystemFileSystem {
 public:
  DeviceFolder(int error, std::vector<std::string> names) : error_(error), names_(std::move(names)) {}
  // Lists the case's names and returns its error code for the device folder only; every other path
  // still reaches the real disk.
  int read_directory(const std::string& path, std::vector<DirectoryEntry>* entries) override {
    if (path != kGpuDeviceFolder) return SystemFileSystem::read_directory(path, entries);
    // Each name is tagged as an Other entry; page_drawing looks only at the names.
    for (const std::string& name : names_) entries->push_back({name, EntryHint::Other});
    return error_;
  }

 private:
  int error_;
  std::vector<std::string> names_;
};

TEST(PageDrawing, CompositesOnlyWhereAGpuRenderNodeIsListed) {
  struct Case {
    const char* machine;
    int error;
    std::vector<std::string> names;
    PageDrawing expected;
  };
  const Case cases[] = {
      {"no device folder (a container, a virtual display)", ENOENT, {}, PageDrawing::kDirect},
      {"a folder that cannot be read", EACCES, {}, PageDrawing::kDirect},
      {"an empty folder", 0, {}, PageDrawing::kDirect},
      {"a display device alone (a plain frame buffer)", 0, {"card0", "by-path"}, PageDrawing::kDirect},
      {"a graphics card with its render node", 0, {"by-path", "card0", "renderD128"}, PageDrawing::kComposited},
      {"a render node alone (a headless GPU)", 0, {"renderD129"}, PageDrawing::kComposited},
  };
  // A fresh fake for each case, so names from one case never carry into the next.
  for (const Case& c : cases) {
    DeviceFolder files(c.error, c.names);
    EXPECT_EQ(page_drawing(files), c.expected) << c.machine;
  }
}

}  // namespace
}  // namespace velora
