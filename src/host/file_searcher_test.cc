/*
 * Tests FileSearcher on in-memory bytes and on temporary files. Each test compiles a SearchQuery
 * into a LineMatcher, runs a searcher and compares the matches as "line:column-columnEnd" strings.
 * The cases cover line breaks (LF, CR LF, lone CR), U+FFFD for ill-formed bytes, UTF-16 columns,
 * the preview, block reading against a whole-file search, the match limit, and paths that cannot
 * be read.
 */
#include "host/file_searcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/search_query.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

// "line:column-columnEnd" per match.
std::vector<std::string> positions(const std::vector<SearchMatch>& matches) {
  // Formats each match's line and UTF-16 column range, so a failing comparison prints readable
  // positions.
  std::vector<std::string> text;
  for (const SearchMatch& match : matches) {
    text.push_back(std::to_string(match.line) + ":" + std::to_string(match.column) + "-" +
                   std::to_string(match.column_end));
  }
  return text;
}

std::unique_ptr<LineMatcher> compiled(const SearchQuery& query) {
  auto matcher = compile_search_query(query);
  // A query that fails to compile marks the test as failed.
  EXPECT_TRUE(matcher.ok());
  return std::move(matcher.value());
}

std::vector<SearchMatch> search_bytes(const std::string& bytes, const SearchQuery& query) {
  // A limit of 1000 is far above any case's match count, and a default stop_token can never be
  // requested, so each search runs to the end of the bytes.
  FileSearcher searcher(compiled(query), 1000, {});
  std::vector<SearchMatch> found;
  searcher.search_bytes(bytes, "f.md", found);
  return found;
}

// Line numbers and columns as the editor counts them after reading the
// file: CR LF and lone CR end lines, ill-formed bytes are one U+FFFD each.
TEST(FileSearcherTest, LinesAndColumnsAsTheEditorCountsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string query;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"LF lines", "one\ntwo hit\nhit hit\n", "hit", {"2:4-7", "3:0-3", "3:4-7"}},
      {"CR LF lines, the CR in no line", "first\r\nsecond hit\r\nhit\r\n", "hit", {"2:7-10", "3:0-3"}},
      {"lone CR ends a line too", "a\rb hit\r\nc\nhit", "hit", {"2:2-5", "4:0-3"}},
      {"a match ending the file without a final newline", "one\ntwo hit", "hit", {"2:4-7"}},
      {"a match that is the whole file", "hit", "hit", {"1:0-3"}},
      {"an empty last line holds nothing", "hit\n", "hit", {"1:0-3"}},
      {"ill-formed bytes count as one U+FFFD each", "caf\xE9 hit\n\xFF\xFEhit", "hit", {"1:5-8", "2:2-5"}},
      {"U+FFFD itself finds the replaced bytes", "ok\ncaf\xE9\n", "\xEF\xBF\xBD", {"2:3-4"}},
      {"UTF-16 columns: an emoji counts two", "😀 hit", "hit", {"1:3-6"}},
      {"kana count one each", "日本語のhit", "hit", {"1:4-7"}},
  };
  for (const Case& c : cases) {
    // The case name goes into the failure message so a failing row can be identified.
    EXPECT_EQ(positions(search_bytes(c.bytes, {c.query, false, true})), c.expected) << c.name;
  }
}

TEST(FileSearcherTest, PreviewHasNoLineBreakAndMarksTheMatch) {
  // The CR LF after "intro" and after the match line must not appear in the preview text.
  const std::vector<SearchMatch> found = search_bytes("intro\r\nthe hit here\r\n", {"hit", false, true});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].preview.text, "the hit here");
  // match_start and match_end are offsets into the preview text: "hit" sits at 4-7 in "the hit
  // here".
  EXPECT_EQ(found[0].preview.match_start, 4u);
  EXPECT_EQ(found[0].preview.match_end, 7u);
  EXPECT_EQ(found[0].path, "f.md");
}

// A large file is read in blocks that end at line feeds; the line count has
// to carry from block to block, lone CRs included, and a line longer than a
// block has to come whole.
TEST(FileSearcherTest, BlocksGiveTheSameResultsAsTheWholeFile) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) {
    bytes += "line " + std::to_string(i);
    if (i % 7 == 0) bytes += " hit";
    if (i % 50 == 3) bytes += std::string(100, 'x') + "hit";
    bytes += i % 5 == 0 ? "\r\n" : i % 11 == 0 ? "\r" : "\n";
  }
  bytes += "last hit";
  TempFolder folder;
  const std::string path = folder.write("big.md", bytes);
  for (const SearchQuery& query : {SearchQuery{"hit", false, true}, SearchQuery{"HIT", false, false},
                                   SearchQuery{"h.t", true, true}}) {
    // The 16-byte blocks force most lines, and every long line, to span more than one block.
    FileSearcher small_blocks(compiled(query), 1000, {}, 16);
    std::vector<SearchMatch> in_blocks;
    ASSERT_TRUE(small_blocks.search_file(path, in_blocks));
    // The whole-string search_bytes is the reference, so any difference can only come from
    // carrying lines and counts across blocks.
    EXPECT_EQ(positions(in_blocks), positions(search_bytes(bytes, query))) << query.text;
    EXPECT_EQ(in_blocks.back().line, 201u);
  }
}

TEST(FileSearcherTest, StopsAtTheMatchLimit) {
  FileSearcher searcher(compiled({"a", false, true}), 3, {});
  std::vector<SearchMatch> found;
  searcher.search_bytes("aaaa\naa\n", "f.md", found);
  EXPECT_EQ(positions(found), (std::vector<std::string>{"1:0-1", "1:1-2", "1:2-3"}));
}

TEST(FileSearcherTest, AFileThatCannotBeReadIsReported) {
  TempFolder folder;
  FileSearcher searcher(compiled({"a", false, true}), 3, {});
  std::vector<SearchMatch> found;
  // A missing path and a folder must both report false.
  EXPECT_FALSE(searcher.search_file(folder / "missing.md", found));
  EXPECT_FALSE(searcher.search_file(folder.make_folder("dir.md"), found));
  // A failed file must leave nothing in `found`.
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace velora
