/*
 * Runs dialog_start on the real file system in a temporary folder holding "home", "workspace/sub"
 * and "elsewhere". It checks the folder chosen for open and save dialogs, the name a save
 * proposes, and the empty answer when home is missing.
 */
#include "host/dialog_start.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

// The options a page sends: where it works, and a save's proposal.
FileDialogOptions options(std::string workspace, std::string document, std::string default_path = "",
                          bool directory = false) {
  FileDialogOptions options;
  options.workspace_path = std::move(workspace);
  options.document_path = std::move(document);
  options.default_path = std::move(default_path);
  options.directory = directory;
  return options;
}

class DialogStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.make_folder("home");
    folder_.make_folder("workspace/sub");
    folder_.make_folder("elsewhere");
  }

  DialogStart start(FileDialogKind kind, const FileDialogOptions& options) {
    // Every test passes folder_ / "home" as home, so a case whose candidates all fail expects that
    // folder.
    return dialog_start(system_file_system(), kind, options, folder_ / "home");
  }

  TempFolder folder_;
};

TEST_F(DialogStartTest, EachDialogStartsInTheFirstPlaceOfItsOrderThatExists) {
  const std::string workspace = folder_ / "workspace";
  const std::string document = folder_ / "workspace/sub/a.md";
  // "gone" is never created, so an open dialog given it as the workspace falls through to the
  // document's folder, workspace/sub.
  const std::string gone = folder_ / "gone";
  const struct {
    const char* what;
    FileDialogKind kind;
    FileDialogOptions options;
    std::string folder;
  } cases[] = {
      {"open: the workspace", FileDialogKind::kOpen, options(workspace, document),
       workspace},
      {"open: no workspace, the document's folder", FileDialogKind::kOpen, options("", document),
       folder_ / "workspace/sub"},
      {"open: a workspace removed since", FileDialogKind::kOpen,
       options(gone, document), folder_ / "workspace/sub"},
      {"open folder: the workspace", FileDialogKind::kOpen, options(workspace, "", "", true),
       workspace},
      {"open: nothing known, home", FileDialogKind::kOpen, options("", ""), folder_ / "home"},
      {"save as: the file's own folder", FileDialogKind::kSave,
       options(workspace, document, folder_ / "elsewhere/b.md"),
       folder_ / "elsewhere"},
      {"save a new document: the current document's folder", FileDialogKind::kSave,
       options(workspace, document, "untitled.md"),
       folder_ / "workspace/sub"},
      {"save a new document: the workspace", FileDialogKind::kSave,
       options(workspace, "", "untitled.md"), workspace},
      {"save: nothing known, home", FileDialogKind::kSave, options("", "", "untitled.md"), folder_ / "home"},
  };
  // Each case checks only the folder; the proposed name has its own test below.
  for (const auto& c : cases) {
    EXPECT_EQ(start(c.kind, c.options).folder, c.folder) << c.what;
  }
}

TEST_F(DialogStartTest, OnlyASaveDialogProposesAName) {
  // A relative default is proposed whole, non-ASCII included; an absolute one gives only its last
  // part, "b.md".
  EXPECT_EQ(start(FileDialogKind::kSave, options("", "", "メモ.md")).name, "メモ.md");
  EXPECT_EQ(start(FileDialogKind::kSave, options("", "", folder_ / "elsewhere/b.md")).name, "b.md");
  // An open dialog leaves the name empty even when a default path is given.
  EXPECT_EQ(start(FileDialogKind::kOpen, options("", "", "メモ.md")).name, "");
}

TEST_F(DialogStartTest, WithoutAHomeFolderTheDialogPicksItsOwn) {
  // With no home on disk and no other candidate, the folder stays empty and the dialog chooses its
  // own.
  EXPECT_EQ(dialog_start(system_file_system(), FileDialogKind::kOpen, options("", ""), folder_ / "no-home").folder, "");
}

}  // namespace
}  // namespace velora
