/*
 * Table-driven checks that only saves, and reads asking with a boolean true, yield a path, and
 * that a save counts only when its answer says "saved".
 */
#include "host/recent_file_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velora {
namespace {

using nlohmann::json;

TEST(RecentFileEntry, SavesAndOpenedDocumentsCountOtherCallsDoNot) {
  // Each case pairs a command and its arguments with the path expected, nullopt meaning the call
  // stays off the list.
  const struct {
    const char* command;
    json args;
    std::optional<std::string> path;
  } cases[] = {
      {"save_file", {{"path", "/n/a.md"}, {"content", "x"}}, "/n/a.md"},
      {"read_file", {{"path", "/n/a.md"}, {"addToRecent", true}}, "/n/a.md"},
      // The suggestion scan reads many files of a folder without asking.
      {"read_file", {{"path", "/n/a.md"}}, std::nullopt},
      {"read_file", {{"path", "/n/a.md"}, {"addToRecent", false}}, std::nullopt},
      {"read_file", {{"path", "/n/a.md"}, {"addToRecent", "yes"}}, std::nullopt},
      {"write_file", {{"path", "/n/a.md"}, {"content", "x"}}, std::nullopt},
      {"list_workspace", {{"rootPath", "/n"}, {"addToRecent", true}}, std::nullopt},
      {"save_file", {{"path", 3}}, std::nullopt},
      {"save_file", json::array(), std::nullopt},
  };
  for (const auto& c : cases) {
    // The message names the command and dumps the arguments, so a failing row can be told apart
    // from the others.
    EXPECT_EQ(recent_file_entry(c.command, c.args), c.path) << c.command << " " << c.args.dump();
  }
}

TEST(RecentFileEntry, OnlyASaveThatWroteCounts) {
  EXPECT_TRUE(answer_touched_file("save_file", R"({"status":"saved","stamp":null})"));
  // Neither non-"saved" status a save can answer wrote anything, and an answer that does not parse
  // counts as no write.
  EXPECT_FALSE(answer_touched_file("save_file", R"({"status":"changed-on-disk","stamp":null})"));
  EXPECT_FALSE(answer_touched_file("save_file", R"({"status":"unmappable","offset":3})"));
  EXPECT_FALSE(answer_touched_file("save_file", "not json"));
  // Any command other than save_file counts whatever it answered.
  EXPECT_TRUE(answer_touched_file("read_file", R"({"content":"","encoding":"utf-8"})"));
}

}  // namespace
}  // namespace velora
