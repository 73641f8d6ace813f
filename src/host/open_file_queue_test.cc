/*
 * Walks one queue through its life: paths added before the load return together, in order, from
 * page_loaded; afterwards add passes them straight back.
 */
#include "host/open_file_queue.h"

#include <gtest/gtest.h>

namespace velora {
namespace {

using Paths = std::vector<std::string>;

TEST(OpenFileQueue, HoldsFilesUntilThePageHasLoadedThenPassesThemStraightOn) {
  OpenFileQueue queue;
  EXPECT_EQ(queue.add({"/a.md", "/b.md"}), Paths{});
  EXPECT_EQ(queue.add({"/c.md"}), Paths{});
  EXPECT_EQ(queue.page_loaded(), (Paths{"/a.md", "/b.md", "/c.md"}));
  EXPECT_EQ(queue.add({"/d.md"}), Paths{"/d.md"});
  // A reload hands nothing over twice.
  EXPECT_EQ(queue.page_loaded(), Paths{});
}

}  // namespace
}  // namespace velora
