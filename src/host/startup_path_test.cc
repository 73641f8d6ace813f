/*
 * Runs the start-up path search against real files in a temporary folder: which argument wins,
 * that relative paths are not resolved against the working directory, that the latch answers once
 * even after an empty first call, and which arguments are kept beside the start-up file.
 */
#include "host/startup_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

class StartupPathTest : public ::testing::Test {
 protected:
  // a.md and A.MD must exist as two files, which needs a case-sensitive file system; dir.md is a
  // folder with a Markdown name.
  void SetUp() override {
    folder_.write("a.md", "");
    folder_.write("A.MD", "");
    folder_.write("b.md", "");
    folder_.write("x.txt", "");
    folder_.make_folder("dir.md");
  }

  // The answer of a first call with these arguments after the program name.
  std::optional<std::string> first_answer(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/velora-md");
    // A fresh latch for each call, so every case sees a first call.
    std::atomic<bool> taken{false};
    return take_startup_open_path(system_file_system(), taken, arguments);
  }

  TempFolder folder_;
};

TEST_F(StartupPathTest, PicksTheFirstQualifyingArgument) {
  // write returns the created file's full path; the name keeps the raw 0xFF byte, so the argument
  // fails the UTF-8 check.
  const std::string bad_utf8 = folder_.write("bad\xFF.md", "");
  const std::string link = folder_ / "link.md";
  std::filesystem::create_symlink(folder_ / "b.md", link);
  // Each case gives the arguments after the program name and the expected answer; "--verbose" and
  // the relative "a.md" show that non-absolute arguments are passed over.
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> answer;
  } cases[] = {
      {{folder_ / "a.md"}, folder_ / "a.md"},
      {{folder_ / "A.MD"}, folder_ / "A.MD"},                    // case unchanged
      {{folder_ / "missing.md"}, std::nullopt},
      {{folder_ / "dir.md"}, std::nullopt},                      // a folder
      {{folder_ / "x.txt", folder_ / "a.md"}, folder_ / "a.md"},
      {{folder_ / "a.md", folder_ / "b.md"}, folder_ / "a.md"},
      {{"--verbose", "a.md", folder_ / "b.md"}, folder_ / "b.md"},
      {{bad_utf8, folder_ / "b.md"}, folder_ / "b.md"},           // not UTF-8: skipped
      {{link}, link},                                              // links followed, answered unchanged
      {{folder_ / "./a.md"}, folder_ / "./a.md"},                  // not normalised
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The first argument is printed on failure to tell which case failed; the empty case prints
    // nothing.
    EXPECT_EQ(first_answer(c.arguments), c.answer) << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

TEST_F(StartupPathTest, RelativePathIsNotResolved) {
  const auto previous = std::filesystem::current_path();
  // Changes the process working directory, restored right after the call and before any assertion,
  // so a failing expectation cannot leave it changed.
  std::filesystem::current_path(folder_.path());
  const auto answer = first_answer({"a.md"});
  std::filesystem::current_path(previous);
  EXPECT_EQ(answer, std::nullopt);
}

TEST_F(StartupPathTest, AnsweredAtMostOnce) {
  std::atomic<bool> taken{false};
  const std::vector<std::string> argv = {"velora-md", folder_ / "a.md"};
  EXPECT_EQ(take_startup_open_path(system_file_system(), taken, argv), folder_ / "a.md");
  EXPECT_EQ(take_startup_open_path(system_file_system(), taken, argv), std::nullopt);
}

TEST_F(StartupPathTest, FirstCallWithoutAnswerStillSetsTheLatch) {
  std::atomic<bool> taken{false};
  // No file argument: the first call answers nothing but still sets the latch, so the later call
  // with a real file also gets nothing.
  EXPECT_EQ(take_startup_open_path(system_file_system(), taken, {"velora-md"}), std::nullopt);
  EXPECT_TRUE(taken.load());
  EXPECT_EQ(take_startup_open_path(system_file_system(), taken, {"velora-md", folder_ / "a.md"}),
            std::nullopt);
}

TEST_F(StartupPathTest, TheOtherArgumentsAreKeptInOrderWithoutTheStartupFile) {
  using Paths = std::vector<std::string>;
  const auto others = [](Paths arguments) {
    arguments.insert(arguments.begin(), "velora-md");
    return paths_besides_startup_path(system_file_system(), arguments);
  };
  const std::string a = folder_ / "a.md";
  const std::string b = folder_ / "b.md";
  const std::string text = folder_ / "x.txt";
  EXPECT_EQ(others({text, a, b, a}), (Paths{text, b, a}));  // only the first a.md is the start-up file
  // No argument qualifies, so nothing is removed, the missing Markdown file included.
  EXPECT_EQ(others({text, folder_ / "missing.md"}), (Paths{text, folder_ / "missing.md"}));
  // The only argument is the start-up file, so the list is empty.
  EXPECT_EQ(others({a}), Paths{});
}

}  // namespace
}  // namespace velora
