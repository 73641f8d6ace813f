#include "host/path_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velora {
namespace {

constexpr const char* kNone = "<none>";

std::string shown(std::optional<std::string_view> piece) { return piece ? std::string(*piece) : kNone; }

struct PathCase {
  const char* path;
  const char* parent;
  const char* file_name;
};

// The cases pin the component rules: doubled and trailing separators and "." components vanish,
// and "./a.md" keeps "." as its parent. ".." is a component of its own, so "/notes/.." has the
// parent "/notes" but no file name.
const PathCase kPathCases[] = {
    {"", kNone, kNone},
    {"/", kNone, kNone},
    {"//", kNone, kNone},
    {"/.", kNone, kNone},
    {"a.md", "", "a.md"},
    {"/a.md", "/", "a.md"},
    {"/notes/a.md", "/notes", "a.md"},
    {"/notes//a.md", "/notes", "a.md"},
    {"/notes/./a.md", "/notes", "a.md"},
    {"notes/a.md/", "notes", "a.md"},
    {"notes/a.md/.", "notes", "a.md"},
    {"./a.md", ".", "a.md"},
    {".", "", kNone},
    {"..", "", kNone},
    {"/notes/..", "/notes", kNone},
    {".md", "", ".md"},
};

TEST(PathTextTest, ParentAndFileName) {
  for (const PathCase& c : kPathCases) {
    EXPECT_EQ(shown(path_parent(c.path)), c.parent) << c.path;
    EXPECT_EQ(shown(path_file_name(c.path)), c.file_name) << c.path;
  }
}

TEST(PathTextTest, MarkdownNames) {
  // Only the text after the last dot counts: "..md" and ".old.md" qualify, and ".md" has no
  // extension. The last case's extension is three bytes long, so the size check refuses it.
  const std::pair<const char*, bool> cases[] = {
      {"a.md", true},        {"README.MD", true},  {"x.Md", true},       {"/n/a.md", true},
      {"..md", true},        {".old.md", true},    {"a.md/", true},      {".md", false},
      {"md", false},         {"a.markdown", false}, {"a.mdx", false},    {"a.m", false},
      {"a.", false},         {"/n.md/a", false},   {"a.md.txt", false},  {"", false},
      {"/", false},          {"a.\xCD\xAD" "d", false},
  };
  for (const auto& [path, markdown] : cases) EXPECT_EQ(is_markdown_file_name(path), markdown) << path;
}

TEST(PathTextTest, JoinAddsOneSeparator) {
  EXPECT_EQ(path_join("/docs", "a.md"), "/docs/a.md");
  EXPECT_EQ(path_join("/docs/", "a.md"), "/docs/a.md");
  // The root already ends in a separator, so none is added.
  EXPECT_EQ(path_join("/", "a.md"), "/a.md");
  EXPECT_EQ(path_join("", "a.md"), "a.md");
}

TEST(PathTextTest, AbsoluteMeansLeadingSlash) {
  EXPECT_TRUE(is_absolute_path("/a.md"));
  EXPECT_FALSE(is_absolute_path("a.md"));
  EXPECT_FALSE(is_absolute_path("./a.md"));
  EXPECT_FALSE(is_absolute_path(""));
}

}  // namespace
}  // namespace velora
