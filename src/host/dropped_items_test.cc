/*
 * Tests local_path_of_uri on a table of accepted and refused URIs, then read_dropped_items on
 * uri-lists built from paths in a temporary folder, checking drop order, folder handling, links
 * and the list kept for the log.
 */
#include "host/dropped_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

struct UriCase {
  const char* uri;
  std::optional<std::string> path;
};

TEST(LocalPathOfUri, OnlyLocalFileAddressesNameAPath) {
  // The refused rows cover another host, another scheme, no "//", nothing after the scheme, a
  // cut-short or non-hex escape, an encoded NUL, a byte that is not UTF-8, and a query or
  // fragment.
  const std::vector<UriCase> cases = {
      {"file:///home/u/a.md", "/home/u/a.md"},
      {"FILE:///home/u/a.md", "/home/u/a.md"},
      {"file://localhost/home/u/a.md", "/home/u/a.md"},
      // File managers percent-encode spaces and every non-ASCII byte.
      {"file:///home/u/my%20notes/%E3%83%A1%E3%83%A2.md", "/home/u/my notes/メモ.md"},
      {"file:///home/u/notes/", "/home/u/notes"},
      {"file:///home/u/./a/../b.md", "/home/u/b.md"},
      {"file://server/share/a.md", std::nullopt},
      {"https://example.com/a.md", std::nullopt},
      {"file:a.md", std::nullopt},
      {"file://", std::nullopt},
      {"file:///a%2", std::nullopt},
      {"file:///a%zz.md", std::nullopt},
      {"file:///a%00.md", std::nullopt},
      {"file:///a%FF.md", std::nullopt},
      {"file:///a.md?x=1", std::nullopt},
      {"file:///a.md#top", std::nullopt},
  };
  for (const UriCase& c : cases) {
    EXPECT_EQ(local_path_of_uri(c.uri), c.path) << c.uri;
  }
}

class DroppedItemsTest : public ::testing::Test {
 protected:
  std::string uri(const std::string& relative) const { return "file://" + (folder_ / relative); }

  DroppedItems read(const std::string& uri_list) { return read_dropped_items(system_file_system(), uri_list); }

  TempFolder folder_;
};

TEST_F(DroppedItemsTest, FilesOpenInDropOrderWithCommentsAndBlankLinesSkipped) {
  folder_.write("b.md", "");
  folder_.write("a.md", "");
  folder_.write("c.txt", "");
  // The list mixes CRLF line ends, a blank line and a comment, and ends without a newline, so the
  // last URI is still read.
  const DroppedItems items = read("# from the file manager\r\n" + uri("b.md") + "\r\n\r\n" + uri("a.md") + "\r\n" +
                                  uri("c.txt") + "\r\n" + uri("missing.md"));
  // Non-Markdown and missing files stay in the list: the page names them.
  EXPECT_EQ(items.files, (std::vector<std::string>{folder_ / "b.md", folder_ / "a.md", folder_ / "c.txt",
                                                   folder_ / "missing.md"}));
  EXPECT_FALSE(items.folder.has_value());
  EXPECT_TRUE(items.ignored.empty());
}

TEST_F(DroppedItemsTest, TheFirstFolderBecomesTheWorkspaceAndALaterOneIsRefusedWithTheFiles) {
  folder_.make_folder("notes");
  folder_.make_folder("other.md");
  folder_.write("a.md", "");
  // "notes/" with its trailing slash comes back as folder_ / "notes"; other.md, a second folder,
  // lands in files.
  const DroppedItems items = read(uri("a.md") + "\n" + uri("notes/") + "\n" + uri("other.md"));
  EXPECT_EQ(items.folder, folder_ / "notes");
  // A folder named like a Markdown file is still no file to open.
  EXPECT_EQ(items.files, (std::vector<std::string>{folder_ / "a.md", folder_ / "other.md"}));
}

TEST_F(DroppedItemsTest, ALinkToAFolderCountsAsTheFolder) {
  folder_.make_folder("real");
  std::filesystem::create_directory_symlink(folder_ / "real", folder_ / "link");
  // stat follows the link and sees a directory, yet the path kept is the link's own, not "real".
  EXPECT_EQ(read(uri("link")).folder, folder_ / "link");
}

TEST_F(DroppedItemsTest, AddressesOfNoLocalFileAreSetAsideForTheLog) {
  folder_.write("a.md", "");
  const DroppedItems items = read("https://example.com/page\nfile://server/x.md\n" + uri("a.md") + "\n");
  EXPECT_EQ(items.files, (std::vector<std::string>{folder_ / "a.md"}));
  // Refused lines are kept as written, in drop order.
  EXPECT_EQ(items.ignored, (std::vector<std::string>{"https://example.com/page", "file://server/x.md"}));
}

}  // namespace
}  // namespace velora
