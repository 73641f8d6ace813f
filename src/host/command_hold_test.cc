/*
 * Tests the hold hook. It stays off without a WebDriver or without a path in the environment. With
 * both, it blocks only calls that name that path, and only for as long as the hold file exists.
 */
#include "host/command_hold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

class CommandHoldTest : public ::testing::Test {
 protected:
  void SetUp() override { held_ = folder_.write("held.md", "x"); }
  // Unsetting the variable keeps one test's path from reaching the next test.
  void TearDown() override { ::unsetenv(std::string(kHoldPathVariable).c_str()); }
  void name_in_environment(const std::string& path) {
    ::setenv(std::string(kHoldPathVariable).c_str(), path.c_str(), 1);
  }

  testing::TempFolder folder_;
  std::string held_;
};

TEST_F(CommandHoldTest, NeverActiveInAProgramNoWebDriverStarted) {
  name_in_environment(held_);
  EXPECT_EQ(command_hold_from_environment(/*automated=*/false), nullptr);
}

TEST_F(CommandHoldTest, NeedsAPathInTheEnvironment) {
  EXPECT_EQ(command_hold_from_environment(/*automated=*/true), nullptr);
  name_in_environment("");
  EXPECT_EQ(command_hold_from_environment(/*automated=*/true), nullptr);
}

TEST_F(CommandHoldTest, HoldsACommandNamingThePathWhileTheHoldFileExists) {
  name_in_environment(held_);
  const auto hold = command_hold_from_environment(/*automated=*/true);
  ASSERT_NE(hold, nullptr);
  folder_.write("held.md.hold", "");

  // Other paths and the startup call pass at once.
  hold({"read_file", {{"path", folder_ / "other.md"}}});
  // A call with no arguments has neither key, so it passes.
  hold({"take_startup_open_path", nlohmann::json::object()});

  std::atomic<bool> passed{false};
  std::thread worker([&] {
    hold({"list_workspace", {{"rootPath", held_}}});
    passed = true;
  });
  // The pause gives the worker time to reach the hold. The hook polls every 20 milliseconds, so
  // removing the file releases the worker shortly afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(passed);
  std::remove((held_ + ".hold").c_str());
  worker.join();
  EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace velora
