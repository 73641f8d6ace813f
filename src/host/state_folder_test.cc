/*
 * Tests the record-name rules case by case, a full write, read, list and remove cycle in a
 * temporary folder including the 0700 mode, refusal of names outside the allowed shapes without
 * touching the disk, and how the folder is derived from environment variables.
 */
#include "host/state_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "host/file_system.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::permission_bits;
using testing::read_bytes;
using testing::TempFolder;

TEST(StateFolder, RecordNamesStayInsideTheFolder) {
  struct Case {
    std::string name;
    bool accepted;
  };
  // Traversal, nested folders, spaces, wrong suffixes, absolute paths and other names are refused;
  // 64 id characters pass and 65 fail.
  const Case cases[] = {
      {"session.json", true},
      {"recovery/tab-1.json", true},
      {"recovery/new_2.json", true},
      {"recovery/.json", false},
      {"recovery/../session.json", false},
      {"recovery/a/b.json", false},
      {"recovery/tab 1.json", false},
      {"recovery/tab.txt", false},
      {"../escape.json", false},
      {"/etc/passwd", false},
      {"other.json", false},
      {"recovery/" + std::string(65, 'a') + ".json", false},
      {"recovery/" + std::string(64, 'a') + ".json", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_state_record_name(c.name), c.accepted) << c.name;
  }
}

TEST(StateFolder, WritesReadsListsAndRemovesRecords) {
  TempFolder temp;
  const StateFolder folder(temp / "state/io.veloramd.VeloraMD");
  FileSystem& fs = system_file_system();

  // Nothing is written yet: a missing record reads as nullopt and the never-made recovery folder
  // lists as empty, not as an error.
  EXPECT_EQ(folder.read(fs, "session.json").value(), std::nullopt);
  EXPECT_TRUE(folder.list(fs, "recovery").value().empty());

  ASSERT_EQ(folder.write(fs, "recovery/tab-2.json", "{\"b\":2}"), std::nullopt);
  // tab-2 was written first, so the sorted list below shows that order comes from sorting, not
  // creation.
  ASSERT_EQ(folder.write(fs, "recovery/tab-1.json", "{\"a\":1}"), std::nullopt);
  ASSERT_EQ(folder.write(fs, "session.json", "{}"), std::nullopt);
  EXPECT_EQ(folder.read(fs, "recovery/tab-1.json").value(), std::optional<std::string>("{\"a\":1}"));
  // Read from disk directly, to check where the record lands.
  EXPECT_EQ(read_bytes(temp / "state/io.veloramd.VeloraMD/session.json"), "{}");
  // Unsaved text is private: the folders are the user's alone.
  EXPECT_EQ(permission_bits(temp / "state/io.veloramd.VeloraMD"), 0700u);
  EXPECT_EQ(permission_bits(temp / "state/io.veloramd.VeloraMD/recovery"), 0700u);

  // Stray files (a temporary, another name) are not records.
  temp.write("state/io.veloramd.VeloraMD/recovery/notes.txt", "x");
  // notes.txt is no record name, so only the two records are listed.
  EXPECT_EQ(folder.list(fs, "recovery").value(),
            (std::vector<std::string>{"recovery/tab-1.json", "recovery/tab-2.json"}));

  ASSERT_EQ(folder.remove(fs, "recovery/tab-1.json"), std::nullopt);
  EXPECT_EQ(folder.remove(fs, "recovery/tab-1.json"), std::nullopt);  // already gone
  EXPECT_EQ(folder.list(fs, "recovery").value(), std::vector<std::string>{"recovery/tab-2.json"});
}

TEST(StateFolder, RefusesNamesAndFoldersOutsideItsShapes) {
  TempFolder temp;
  const StateFolder folder(temp.path());
  FileSystem& fs = system_file_system();
  const auto write_error = folder.write(fs, "../outside.json", "x");
  ASSERT_TRUE(write_error.has_value());
  EXPECT_EQ(write_error->text(), "io error: not a state record name: ../outside.json");
  EXPECT_EQ(folder.list(fs, "..").error().text(), "io error: not a state folder name: ..");
  // The traversal name fails check_name, so read returns an error rather than a missing record.
  EXPECT_FALSE(folder.read(fs, "x/../../etc/passwd").ok());
  // None of the refused calls created anything in the folder.
  EXPECT_TRUE(temp.names().empty());
}

// Changes process-wide environment variables and puts them back at the end, unsetting
// XDG_STATE_HOME again when it was unset.
TEST(StateFolder, FolderComesFromTheEnvironment) {
  const char* saved_state = std::getenv("XDG_STATE_HOME");
  const std::string saved = saved_state ? saved_state : "";
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
  EXPECT_EQ(default_state_folder(), "/var/tmp/state/io.veloramd.VeloraMD");
  ::setenv("XDG_STATE_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/writer", 1);
  // A relative XDG_STATE_HOME is ignored, so HOME decides.
  EXPECT_EQ(default_state_folder(), "/home/writer/.local/state/io.veloramd.VeloraMD");
  if (saved_state) {
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  ::setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace velora
