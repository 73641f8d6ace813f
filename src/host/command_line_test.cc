/*
 * Checks, case by case, how command-line arguments become absolute tidied paths or an action. It
 * also checks that the printed texts name the version, the program and the refused option.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

#include "host/app_identity.h"

namespace velora {
namespace {

using Paths = std::vector<std::string>;

TEST(AbsoluteArgumentPath, ResolvesAgainstTheWorkingFolderAndTidiesTheResult) {
  struct Case {
    std::string path;
    std::string folder;
    std::string expected;
  };
  // The second case shows that a trailing slash on the folder adds no empty segment. The sixth
  // shows that ".." above the root stays at the root.
  const Case cases[] = {
      {"notes.md", "/home/u", "/home/u/notes.md"},
      {"notes.md", "/home/u/", "/home/u/notes.md"},
      {"./docs//a.md", "/home/u", "/home/u/docs/a.md"},
      {"../b.md", "/home/u/docs", "/home/u/b.md"},
      {"/tmp/notes//x.md", "/home/u", "/tmp/notes/x.md"},
      {"/../../x.md", "/home/u", "/x.md"},
      {"日本語.md", "/home/u", "/home/u/日本語.md"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(absolute_argument_path(c.path, c.folder), c.expected) << c.path << " in " << c.folder;
  }
}

TEST(ReadCommandLine, CollectsEveryFileArgumentAsAnAbsolutePath) {
  // The lone "-" and everything after "--" are paths, resolved against "/w" like the others.
  const CommandLine line = read_command_line({"velora-md", "a.md", "/tmp/b.txt", "-", "--", "-c.md"}, "/w");
  EXPECT_EQ(line.action, CommandLineAction::kRun);
  EXPECT_EQ(line.paths, (Paths{"/w/a.md", "/tmp/b.txt", "/w/-", "/w/-c.md"}));
  EXPECT_EQ(read_command_line({"velora-md"}, "/w").paths, Paths{});
}

TEST(ReadCommandLine, TheFirstOptionDecides) {
  struct Case {
    std::vector<std::string> argv;
    CommandLineAction action;
    std::string unknown;
  };
  // A file argument before the first option does not matter: "a.md -h" still prints help. The last
  // case shows that "--automation" is an unknown option when the program was not driven.
  const Case cases[] = {
      {{"v", "--help"}, CommandLineAction::kPrintHelp, ""},
      {{"v", "a.md", "-h"}, CommandLineAction::kPrintHelp, ""},
      {{"v", "--version", "--bogus"}, CommandLineAction::kPrintVersion, ""},
      {{"v", "--bogus", "--help"}, CommandLineAction::kUsageError, "--bogus"},
      {{"v", "-x"}, CommandLineAction::kUsageError, "-x"},
      {{"v", "--", "--help"}, CommandLineAction::kRun, ""},
      {{"v", "--automation"}, CommandLineAction::kUsageError, "--automation"},
  };
  for (const Case& c : cases) {
    const CommandLine line = read_command_line(c.argv, "/w");
    EXPECT_EQ(line.action, c.action) << c.argv[1];
    EXPECT_EQ(line.unknown_option, c.unknown) << c.argv[1];
  }
}

TEST(ReadCommandLine, AWebDriversOwnOptionIsPassedOverOnlyWhenItStartedTheProgram) {
  // Here "--automation" is skipped, and "a.md" after it is still collected.
  const CommandLine line = read_command_line({"velora-md", "--automation", "a.md"}, "/w", /*driven=*/true);
  EXPECT_EQ(line.action, CommandLineAction::kRun);
  EXPECT_EQ(line.paths, Paths{"/w/a.md"});
}

TEST(CommandLineTexts, NameTheVersionTheProgramAndTheRefusedOption) {
  // The product name is written out in full, so a change to kProductName shows up here.
  EXPECT_EQ(version_text(), "Velora MD " + std::string(kProductVersion) + "\n");
  EXPECT_NE(help_text("velora-md").find("--version"), std::string::npos);
  const std::string error = usage_error_text("velora-md", "--bogus");
  EXPECT_NE(error.find("--bogus"), std::string::npos);
  EXPECT_NE(error.find("velora-md --help"), std::string::npos);
}

}  // namespace
}  // namespace velora
