/*
 * Tests the workspace listing on real folders created under a TempFolder. Results are compared
 * either as JSON text or as a compact outline built by outline and children_outline.
 * ShapedFileSystem wraps the system file system so a test can fix the order in which a folder's
 * entries arrive. It can also make chosen folders fail to enumerate with EACCES, while the rest of
 * the listing runs unchanged. Cases cover ordering and case keys, hidden and non-Markdown entries,
 * the depth limit, path joining, root errors, links and cycles, names that are not UTF-8, and the
 * JSON shape.
 */
#include "host/workspace_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

// The real disk with the enumeration order chosen by the test, and folders
// that refuse to be enumerated.
class ShapedFileSystem : public SystemFileSystem {
 public:
  // A strict weak ordering applied after the real enumeration; when unset, entries keep the order
  // the system gives.
  std::function<bool(const std::string&, const std::string&)> order;
  // Compared with the listed folder's path by exact string equality.
  std::vector<std::string> unreadable;

  int read_directory(const std::string& path, std::vector<DirectoryEntry>* entries) override {
    if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end()) return EACCES;
    const int error = SystemFileSystem::read_directory(path, entries);
    if (error == 0 && order) {
      std::sort(entries->begin(), entries->end(),
                [this](const DirectoryEntry& a, const DirectoryEntry& b) { return order(a.name, b.name); });
    }
    return error;
  }
};

// "name" for files, "name/" for folders, "name/[...]" for folders with children.
std::string children_outline(const WorkspaceNode& node);

// A file is written bare. A folder gets a trailing slash and, only when it has children, its
// bracketed children, so an empty or cut folder shows just "name/".
std::string outline(const WorkspaceNode& node) {
  if (node.kind == NodeKind::File) return node.name;
  std::string text = node.name;
  text.push_back('/');
  if (!node.children.empty()) text.append(children_outline(node));
  return text;
}

// The children only: "[a.md notes/]".
std::string children_outline(const WorkspaceNode& node) {
  std::string text = "[";
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i != 0) text.push_back(' ');
    text.append(outline(node.children[i]));
  }
  text.push_back(']');
  return text;
}

// On failure, the error text is reported and an empty node is returned, so the caller's own
// comparison fails instead of reading a missing value.
WorkspaceNode listed(const std::string& root, FileSystem& fs = system_file_system()) {
  auto result = list_workspace(fs, root);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().text());
  return result.ok() ? result.value() : WorkspaceNode{};
}

// The root's name is its last path component and its path the exact text passed in. An empty
// folder still writes "children":[].
TEST(WorkspaceListingTest, EmptyRootHasAnEmptyChildrenList) {
  TempFolder folder;
  const std::string name = std::filesystem::path(folder.path()).filename().string();
  EXPECT_EQ(workspace_node_json(listed(folder.path())),
            R"({"name":")" + name + R"(","path":")" + folder.path() + R"(","kind":"directory","children":[]})");
}

// a.md precedes B.md because case is ignored, and c.txt is filtered out. notes comes first because
// it is a folder, although its key sorts after both file keys.
TEST(WorkspaceListingTest, FoldersFirstThenCaseFoldedNamesAndJsonShape) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  folder.write("ws/B.md", "");
  folder.write("ws/a.md", "");
  folder.write("ws/c.txt", "");
  folder.make_folder("ws/notes");
  EXPECT_EQ(workspace_node_json(listed(root)),
            R"({"name":"ws","path":")" + root + R"(","kind":"directory","children":[)" +
                R"({"name":"notes","path":")" + root + R"(/notes","kind":"directory","children":[]},)" +
                R"({"name":"a.md","path":")" + root + R"(/a.md","kind":"file"},)" +
                R"({"name":"B.md","path":")" + root + R"(/B.md","kind":"file"}]})");
}

// In plain byte order Zeta.md would precede alpha.md. With lower-case keys, zebra.md precedes
// zeta.md, and the non-ASCII name comes last because its first code point is above z.
TEST(WorkspaceListingTest, CaseDoesNotSplitNamesIntoGroups) {
  TempFolder folder;
  folder.write("Zeta.md", "");
  folder.write("alpha.md", "");
  folder.write("\xC3\x84rger.md", "");  // Ärger: ä (U+00E4) sorts after z
  folder.write("zebra.md", "");
  EXPECT_EQ(children_outline(listed(folder.path())),
            "[alpha.md zebra.md Zeta.md \xC3\x84rger.md]");
}

// Hidden folders and files are dropped together with their contents. README.MD and x.Md are
// expected to stay, while x.markdown, md and noext are not. The empty folder is kept because
// folders are not filtered by name.
TEST(WorkspaceListingTest, HiddenAndNonMarkdownEntriesAreLeftOut) {
  TempFolder folder;
  for (const char* name : {".git/config", ".notes/a.md", ".old.md", "README.MD", "x.Md", "x.markdown", "md",
                           "noext", "empty/"}) {
    const std::string relative = name;
    if (relative.back() == '/') {
      folder.make_folder(relative);
    } else {
      folder.write(relative, "");
    }
  }
  EXPECT_EQ(children_outline(listed(folder.path())), "[empty/ README.MD x.Md]");
}

TEST(WorkspaceListingTest, DepthEightFolderIsListedEmpty) {
  TempFolder folder;
  std::string chain;
  // Each level dN holds fN.md and the next folder. The root is depth 0, so d8 reaches
  // kMaxTreeDepth and is never opened, which hides f8.md, d9 and f9.md.
  for (int depth = 1; depth <= 9; ++depth) {
    const std::string number = std::to_string(depth);
    chain.append("d").append(number).append("/");
    // Appends to a copy, so chain itself is not extended with the file name.
    folder.write(std::string(chain).append("f").append(number).append(".md"), "");
  }
  // f1.md sits in depth-1 folder d1, ..., f7.md in d7; d8 (depth 8) is empty.
  EXPECT_EQ(children_outline(listed(folder.path())),
            "[d1/[d2/[d3/[d4/[d5/[d6/[d7/[d8/ f7.md] f6.md] f5.md] f4.md] f3.md] f2.md] f1.md]]");
}

TEST(WorkspaceListingTest, ChildPathsGetExactlyOneSeparator) {
  TempFolder folder;
  folder.write("a.md", "");
  // With and without a trailing slash, the root keeps its given text as its path, while the
  // child's path gets exactly one separator.
  for (const std::string& root : {folder.path(), folder.path() + "/"}) {
    const WorkspaceNode node = listed(root);
    EXPECT_EQ(node.path, root);
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0].path, folder / "a.md");
  }
}

TEST(WorkspaceListingTest, RootErrors) {
  TempFolder folder;
  const std::string file = folder.write("a.md", "");
  auto not_directory = list_workspace(system_file_system(), file);
  ASSERT_FALSE(not_directory.ok());
  // The "io error: " prefix is added by HostError's text, not by list_workspace.
  EXPECT_EQ(not_directory.error().text(), "io error: not a directory: " + file);
  auto missing = list_workspace(system_file_system(), folder / "missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().text(), "path not found: " + folder / "missing");
}

TEST(WorkspaceListingTest, RootOfTheFileSystemHasAnEmptyName) {
  // Starting at kMaxTreeDepth keeps "/" from being opened at all. The test checks only the empty
  // name for a path with no last component.
  const WorkspaceNode root = build_workspace_node(system_file_system(), "/", kMaxTreeDepth);
  EXPECT_EQ(root.name, "");
  EXPECT_EQ(root.path, "/");
  EXPECT_TRUE(root.children.empty());
}

TEST(WorkspaceListingTest, LinksAreFollowedAndDanglingLinksSkipped) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  folder.write("outside/inner.md", "");
  folder.write("target.md", "");
  std::filesystem::create_directory_symlink(folder / "outside", root + "/linked");
  std::filesystem::create_symlink(folder / "target.md", root + "/link.md");
  std::filesystem::create_symlink(folder / "nowhere.md", root + "/dangling.md");
  // The linked folder is entered and its file listed. link.md stays because stat resolves it to a
  // regular file, and dangling.md is skipped because stat fails on it.
  EXPECT_EQ(outline(listed(root)), "ws/[linked/[inner.md] link.md]");
}

struct LinkCase {
  const char* label;
  const char* link;    // relative to the root "ws"
  std::string target;  // the link's text
  std::string outline;
};

// A linked folder that leads back to one of its ancestors (on the walk, or a
// folder holding the workspace on disk) is listed with no children; other
// linked folders are listed as before.
TEST(WorkspaceListingTest, LinkCyclesAreListedWithNoChildren) {
  TempFolder folder;
  // "to a sibling": twin points at sub, which is not an ancestor, so it lists b.md. "through a
  // folder outside": ext lists c.md, but back inside it leads to ws, an ancestor on the walk, so
  // back shows empty.
  const LinkCase cases[] = {
      {"to itself", "self", ".", "ws/[self/ sub/[b.md] a.md]"},
      {"to its parent", "sub/up", "..", "ws/[sub/[up/ b.md] a.md]"},
      {"to the root of the file system", "sub/top", "/", "ws/[sub/[top/ b.md] a.md]"},
      {"to the folder holding the workspace", "out", folder.path(), "ws/[out/ sub/[b.md] a.md]"},
      {"to a sibling: listed, its own way back cut", "twin", "sub",
       "ws/[sub/[b.md] twin/[b.md] a.md]"},
      {"through a folder outside, back to the root", "sub/ext", folder / "outside",
       "ws/[sub/[ext/[back/ c.md] b.md] a.md]"},
  };
  // Each case rebuilds ws and outside from scratch and removes them afterwards, so no case's link
  // survives into the next.
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string root = folder.make_folder("ws");
    folder.write("ws/a.md", "");
    folder.write("ws/sub/b.md", "");
    folder.write("outside/c.md", "");
    // A relative link from outside back into ws, which the last case reaches through ext.
    std::filesystem::create_directory_symlink("../ws", folder / "outside/back");
    std::filesystem::create_directory_symlink(c.target, root + "/" + c.link);
    EXPECT_EQ(outline(listed(root)), c.outline);
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(folder / "outside");
  }
}

TEST(WorkspaceListingTest, CutLinkIsADirectoryWithAnEmptyChildrenList) {
  TempFolder folder;
  std::filesystem::create_directory_symlink(".", folder / "loop");
  const std::string json = workspace_node_json(listed(folder.path()));
  // A cut link is still a directory in the JSON, with an empty children array rather than none.
  EXPECT_NE(json.find(R"({"name":"loop","path":")" + folder / "loop" + R"(","kind":"directory","children":[]})"),
            std::string::npos)
      << json;
}

TEST(WorkspaceListingTest, NamesThatAreNotUtf8) {
  TempFolder folder;
  folder.write("bad\xFF.md", "");
  folder.write(".\xFE.md", "");  // never hidden: the name is not valid Unicode
  folder.make_folder("dir\xFF");
  const WorkspaceNode root = listed(folder.path());
  // The folder comes first by kind. Both files have the empty name and so equal keys, leaving
  // their relative order to the enumeration; hence the paths are sorted before comparing.
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(root.children[0].kind, NodeKind::Directory);
  EXPECT_EQ(root.children[0].name, "");
  EXPECT_EQ(root.children[0].path, folder / "dir\xEF\xBF\xBD");
  std::vector<std::string> file_paths = {root.children[1].path, root.children[2].path};
  std::sort(file_paths.begin(), file_paths.end());
  EXPECT_EQ(file_paths, (std::vector<std::string>{folder / ".\xEF\xBF\xBD.md", folder / "bad\xEF\xBF\xBD.md"}));
  EXPECT_EQ(root.children[1].name, "");
  // The JSON must parse even though the raw names were not UTF-8, because only "" and U+FFFD text
  // reach it.
  EXPECT_TRUE(nlohmann::json::accept(workspace_node_json(root)));
}

TEST(WorkspaceListingTest, EqualKeysKeepTheEnumerationOrder) {
  TempFolder folder;
  for (const char* name : {"a.md", "A.md", "b.md"}) folder.write(name, "");
  ShapedFileSystem fs;
  // a.md and A.md share the key "a.md". Both enumeration orders show that the result follows the
  // enumeration, which stable_sort keeps for equal keys.
  fs.order = [](const std::string& a, const std::string& b) { return a < b; };  // A.md first
  EXPECT_EQ(children_outline(listed(folder.path(), fs)),
            "[A.md a.md b.md]");
  fs.order = [](const std::string& a, const std::string& b) { return a > b; };  // a.md first
  EXPECT_EQ(children_outline(listed(folder.path(), fs)),
            "[a.md A.md b.md]");
}

TEST(WorkspaceListingTest, UnreadableFolderHasNoChildren) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  folder.write("ws/locked/secret.md", "");
  folder.write("ws/open/a.md", "");
  ShapedFileSystem fs;
  fs.unreadable = {root + "/locked"};
  EXPECT_EQ(outline(listed(root, fs)), "ws/[locked/ open/[a.md]]");
  // Even when the root cannot be enumerated, the listing succeeds and returns the root with no
  // children.
  fs.unreadable = {root};
  EXPECT_EQ(outline(listed(root, fs)), "ws/");
}

TEST(WorkspaceListingTest, SortKeysAreFullUnicodeLowerCase) {
  // These rows need more than byte-wise lowering: a final versus a non-final sigma, a one-to-two
  // code point expansion, and a fullwidth letter. Characters without case pass through.
  const std::pair<const char*, const char*> cases[] = {
      {"README.MD", "readme.md"},
      {"\xC3\x84RGER", "\xC3\xA4rger"},                               // ÄRGER -> ärger
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ -> οδος (final sigma)
      {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                        // ΣΑ -> σα (not final)
      {"\xC4\xB0", "i\xCC\x87"},                                       // İ -> i + U+0307
      {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                                // fullwidth Ａ -> ａ
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},        // 日本 unchanged
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(workspace_sort_key(name), key) << name;
}

TEST(WorkspaceListingTest, CompareNodes) {
  const WorkspaceNode folder{"zz", "/zz", NodeKind::Directory, {}};
  const WorkspaceNode lower{"a.md", "/a.md", NodeKind::File, {}};
  const WorkspaceNode upper{"A.MD", "/A.MD", NodeKind::File, {}};
  const WorkspaceNode later{"b.md", "/b.md", NodeKind::File, {}};
  EXPECT_EQ(compare_workspace_nodes(folder, lower), std::weak_ordering::less);
  EXPECT_EQ(compare_workspace_nodes(lower, folder), std::weak_ordering::greater);
  EXPECT_EQ(compare_workspace_nodes(lower, upper), std::weak_ordering::equivalent);
  EXPECT_EQ(compare_workspace_nodes(upper, later), std::weak_ordering::less);
  const WorkspaceNode prefix{"ab", "/ab", NodeKind::File, {}};
  const WorkspaceNode longer{"abc", "/abc", NodeKind::File, {}};
  // A name that is a prefix of another sorts first, as std::string::compare orders them.
  EXPECT_EQ(compare_workspace_nodes(prefix, longer), std::weak_ordering::less);
}

}  // namespace
}  // namespace velora
