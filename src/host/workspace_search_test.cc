/*
 * Tests `search_workspace` end to end against real temporary folders. It covers which files the
 * listing lets through and in what order, case-folding rules, per-line regular expressions, error
 * texts, cancellation, the match limit and batch ordering across threads. The `search` helper
 * collects every delivered batch and either the summary or the error text. `Outcome::matches`
 * flattens the batches into "path:line:column-columnEnd" strings. Columns start at 0, the end is
 * exclusive, and both count characters of the original line, not bytes.
 */
#include "host/workspace_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

struct Outcome {
  std::vector<std::vector<SearchMatch>> batches;
  // Empty on success, and then `summary` holds the result. On failure `summary` stays
  // default-constructed.
  std::string error;  // the page's text when the search failed
  SearchSummary summary;

  // "relative/path:line:column-columnEnd" per match, in delivery order.
  std::vector<std::string> matches(const std::string& root) const {
    std::vector<std::string> text;
    for (const auto& batch : batches) {
      for (const SearchMatch& match : batch) {
        // Cutting `root.size() + 1` characters removes the root and the separator, leaving a path
        // relative to the root.
        text.push_back(match.path.substr(root.size() + 1) + ":" + std::to_string(match.line) + ":" +
                       std::to_string(match.column) + "-" + std::to_string(match.column_end));
      }
    }
    return text;
  }
};

Outcome search(const std::string& root, const SearchQuery& query, const SearchLimits& limits = {},
               std::stop_source stop = {}, const std::function<void()>& after_batch = {}) {
  Outcome outcome;
  auto result = search_workspace(system_file_system(), root, query, limits, stop.get_token(),
                                 [&](std::vector<SearchMatch> batch) {
                                   outcome.batches.push_back(std::move(batch));
                                   if (after_batch) after_batch();
                                 });
  if (result.ok()) {
    outcome.summary = result.value();
  } else {
    outcome.error = result.error().text();
  }
  return outcome;
}

using Lines = std::vector<std::string>;

TEST(WorkspaceSearchTest, SearchesTheListedMarkdownFilesInListingOrder) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  folder.write("ws/b.md", "hit in b\n");
  folder.write("ws/A.md", "no\nhit hit in A\n");
  folder.write("ws/sub/z.md", "hit in sub\n");
  folder.write("ws/README.MD", "hit\n");
  folder.write("ws/notes.txt", "hit\n");
  folder.write("ws/x.markdown", "hit\n");
  folder.write("ws/.hidden.md", "hit\n");
  folder.write("ws/.git/inside.md", "hit\n");
  folder.write("ws/sub/.draft.md", "hit\n");
  // The query braces are {text, regex, match_case}: a literal, case-sensitive search.
  const Outcome outcome = search(root, {"hit", false, true});
  EXPECT_EQ(outcome.error, "");
  // This expected order shows sub-folders first, then files in case-insensitive name order: A, b,
  // README. A byte order would put README.MD before b.md. .txt, .markdown and dot-named files and
  // folders are left out, while .MD counts as Markdown.
  EXPECT_EQ(outcome.matches(root), (Lines{"sub/z.md:1:0-3", "A.md:2:0-3", "A.md:2:4-7", "b.md:1:0-3", "README.MD:1:0-3"}));
  EXPECT_EQ(outcome.summary.files_searched, 4u);
  EXPECT_EQ(outcome.summary.matches, 5u);
  EXPECT_FALSE(outcome.summary.cancelled);
  EXPECT_FALSE(outcome.summary.truncated);
}

// Files at most eight levels below the root, as the listing shows them.
TEST(WorkspaceSearchTest, KeepsToTheListingsDepthLimit) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  // Every pass writes f.md at the current depth and then adds one more folder level.
  std::string inner;  // "", "d1/", "d1/d2/", ...: a folder of depth `depth`
  Lines expected;
  for (int depth = 0; depth <= 9; ++depth) {
    folder.write("ws/" + inner + "f.md", "hit\n");
    // Each expected path is inserted at the front because a folder lists its sub-folder before its
    // own file, so the deepest file comes first.
    if (depth < kMaxTreeDepth) expected.insert(expected.begin(), inner + "f.md:1:0-3");
    inner += "d" + std::to_string(depth + 1) + "/";
  }
  EXPECT_EQ(search(root, {"hit", false, true}).matches(root), expected);
}

TEST(WorkspaceSearchTest, FollowsLinkedFoldersAndFiles) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  folder.write("elsewhere/deep.md", "hit\n");
  folder.write("target.md", "hit\n");
  std::filesystem::create_directory_symlink(folder / "elsewhere", root + "/linked");
  std::filesystem::create_symlink(folder / "target.md", root + "/alias.md");
  std::filesystem::create_symlink(folder / "missing.md", root + "/dangling.md");
  // The dangling link yields no file and no error. The linked folder comes before alias.md because
  // folders come first.
  EXPECT_EQ(search(root, {"hit", false, true}).matches(root), (Lines{"linked/deep.md:1:0-3", "alias.md:1:0-3"}));
}

// A link back to the root or above lists as an empty folder: each file is
// searched once, not once per way round the loop.
TEST(WorkspaceSearchTest, LinksBackUpAreNotSearchedAgain) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  folder.write("ws/a.md", "hit\n");
  folder.write("ws/sub/b.md", "hit\n");
  std::filesystem::create_directory_symlink(root, root + "/sub/to-root");
  std::filesystem::create_directory_symlink(folder.path(), root + "/to-parent");
  const Outcome outcome = search(root, {"hit", false, true});
  EXPECT_EQ(outcome.matches(root), (Lines{"sub/b.md:1:0-3", "a.md:1:0-3"}));
  // The two links back up add nothing, so the count is 2, not one per way round the loop.
  EXPECT_EQ(outcome.summary.files_searched, 2u);
}

// The lower case is the listing's: the Unicode default full lower case.
TEST(WorkspaceSearchTest, CaseInsensitiveMatchingUsesTheFullLowerCase) {
  struct Case {
    const char* name;
    std::string line;
    std::string query;
    bool regex;
    Lines expected;
  };
  // The column numbers count characters: in the Japanese case, 日本語の is 4 characters, so テキスト spans
  // 4-8.
  const std::vector<Case> cases = {
      {"ASCII", "Hello HELLO hello", "hELLo", false, {"1:0-5", "1:6-11", "1:12-17"}},
      {"Japanese has no case", "日本語のテキストを検索", "テキスト", false, {"1:4-8"}},
      {"full-width letters have case", "ＡＢＣとａｂｃ", "ａｂｃ", false, {"1:0-3", "1:4-7"}},
      {"ß lowers to itself, so not to ss", "STRASSE Straße", "straße", false, {"1:8-14"}},
      {"capital ẞ lowers to ß", "STRAẞE", "straße", false, {"1:0-6"}},
      {"ss finds SS but not ß", "Straße STRASSE", "strasse", false, {"1:7-14"}},
      // U+0130 lowers to "i" U+0307: "i" finds it, "istanbul" does not.
      {"İ holds an i", "İ", "i", false, {"1:0-1"}},
      {"İstanbul is not istanbul", "İstanbul", "istanbul", false, {}},
      {"İSTANBUL finds İstanbul", "İstanbul", "İSTANBUL", false, {"1:0-8"}},
      {"dotless ı is not I", "I", "ı", false, {}},
      {"KELVIN SIGN lowers to k", "5 K", "k", false, {"1:2-3"}},
      // Final sigma: capital sigma at a word's end lowers to ς, elsewhere to σ.
      {"final sigma", "ΟΔΟΣ", "οδος", false, {"1:0-4"}},
      {"final sigma is not σ", "ΟΔΟΣ", "οδοσ", false, {}},
      {"the query's sigma by its own context", "ΟΔΟΣ ΣΟΦΙΑ", "Σ", false, {"1:5-6"}},
      {"a query mixing ASCII and kana", "MarkdownのメモとMARKDOWNのメモ", "markdownのメモ", false, {"1:0-11", "1:12-23"}},
      {"regex, ASCII", "Hello HELLO", "h.llo", true, {"1:0-5", "1:6-11"}},
      {"regex on the lowered line: i finds İ", "İ", "i", true, {"1:0-1"}},
      {"regex with a Unicode class", "漢字とかな", "\\p{Han}+", true, {"1:0-2"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.write("f.md", c.line + "\n");
    const Outcome outcome = search(folder.path(), {c.query, c.regex, false});
    EXPECT_EQ(outcome.error, "") << c.name;
    Lines found;
    // Removing 5 characters strips "f.md:" and leaves "line:column-columnEnd".
    for (const std::string& match : outcome.matches(folder.path())) found.push_back(match.substr(5));
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

TEST(WorkspaceSearchTest, CaseSensitiveMatchingComparesCharactersAsTheyAre) {
  TempFolder folder;
  folder.write("f.md", "Hello HELLO hello\nStraße\n");
  // Case-sensitive: only the all-lowercase "hello" at column 12 matches.
  EXPECT_EQ(search(folder.path(), {"hello", false, true}).matches(folder.path()), (Lines{"f.md:1:12-17"}));
  EXPECT_EQ(search(folder.path(), {"^S", true, true}).matches(folder.path()), (Lines{"f.md:2:0-1"}));
  EXPECT_EQ(search(folder.path(), {"H[A-Z]+", true, true}).matches(folder.path()), (Lines{"f.md:1:6-11"}));
}

TEST(WorkspaceSearchTest, RegularExpressionsWorkLineByLine) {
  TempFolder folder;
  folder.write("f.md", "# Title\ntext\n## Sub\n\nend");
  EXPECT_EQ(search(folder.path(), {"^#+ \\w+$", true, true}).matches(folder.path()),
            (Lines{"f.md:1:0-7", "f.md:3:0-6"}));
  // An empty match marks nothing and is not reported.
  EXPECT_EQ(search(folder.path(), {"x*", true, true}).matches(folder.path()), (Lines{"f.md:2:2-3"}));
  // The newline is never part of a line, so \s finds only the spaces.
  EXPECT_EQ(search(folder.path(), {"\\s", true, true}).matches(folder.path()), (Lines{"f.md:1:1-2", "f.md:3:2-3"}));
}

TEST(WorkspaceSearchTest, BadQueriesAndRootsGiveClearErrors) {
  TempFolder folder;
  folder.write("f.md", "text\n");
  struct Case {
    std::string root;
    SearchQuery query;
    std::string error;
  };
  // Regex error offsets count characters, not UTF-8 bytes: "日本(" reports offset 3.
  const std::vector<Case> cases = {
      {folder.path(), {"(", true, true}, "io error: invalid regular expression: U_REGEX_MISMATCHED_PAREN at offset 1"},
      {folder.path(), {"[a-", true, false}, "io error: invalid regular expression: U_REGEX_INVALID_RANGE at offset 3"},
      {folder.path(), {"a{2,1}", true, true}, "io error: invalid regular expression: U_REGEX_MAX_LT_MIN at offset 6"},
      {folder.path(), {"日本(", true, true}, "io error: invalid regular expression: U_REGEX_MISMATCHED_PAREN at offset 3"},
      {folder.path(), {"", false, false}, "io error: search text is empty"},
      {folder.path(), {"two\nlines", false, false}, "io error: search text spans more than one line"},
      {folder.path(), {"a\rb", true, false}, "io error: search text spans more than one line"},
      {folder.path(), {"\xFF", false, true}, "io error: search text is not valid UTF-8"},
      {folder / "missing", {"text", false, true}, "path not found: " + folder / "missing"},
      {folder / "f.md", {"text", false, true}, "io error: not a directory: " + folder / "f.md"},
      // The query is checked before the folder is read.
      {folder / "missing", {"(", true, true}, "io error: invalid regular expression: U_REGEX_MISMATCHED_PAREN at offset 1"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = search(c.root, c.query);
    EXPECT_EQ(outcome.error, c.error) << c.query.text;
    EXPECT_TRUE(outcome.batches.empty());
  }
}

// A tree with a match in each of many files, delivered one match a batch.
std::string many_files(const TempFolder& folder, int count) {
  const std::string root = folder.make_folder("ws");
  // Numbering from 1000 keeps every name four digits long, so name order equals numeric order.
  // Each match is "hit" at columns 2-5 of "a hit".
  for (int i = 0; i < count; ++i) folder.write("ws/f" + std::to_string(1000 + i) + ".md", "a hit\n");
  return root;
}

TEST(WorkspaceSearchTest, NoBatchAfterCancellingInTheFirstOne) {
  TempFolder folder;
  const std::string root = many_files(folder, 200);
  std::stop_source stop;
  SearchLimits limits;
  limits.batch_matches = 1;
  // The stop is requested from inside the first delivery, so no second batch may follow.
  const Outcome outcome = search(root, {"hit", false, true}, limits, stop, [&] { stop.request_stop(); });
  EXPECT_EQ(outcome.batches.size(), 1u);
  EXPECT_TRUE(outcome.summary.cancelled);
  EXPECT_EQ(outcome.summary.matches, outcome.batches[0].size());
  // Fewer than 200 files were searched, which shows the cancel also ended the work still in
  // progress.
  EXPECT_LT(outcome.summary.files_searched, 200u);
}

TEST(WorkspaceSearchTest, CancelledBeforeItStartsSearchesNothing) {
  TempFolder folder;
  const std::string root = many_files(folder, 10);
  std::stop_source stop;
  // The stop is requested before the call, so the search delivers nothing and reports itself
  // cancelled.
  stop.request_stop();
  const Outcome outcome = search(root, {"hit", false, true}, {}, stop);
  EXPECT_TRUE(outcome.batches.empty());
  EXPECT_TRUE(outcome.summary.cancelled);
  EXPECT_EQ(outcome.summary.matches, 0u);
}

// A regular expression that backtracks for ages on one line still stops
// when cancelled: the engine asks between steps.
TEST(WorkspaceSearchTest, CancelStopsALongMatchInsideALine) {
  TempFolder folder;
  folder.write("f.md", std::string(40, 'a') + "!\n");
  std::stop_source stop;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop.request_stop();
  });
  // Forty a's followed by "!" make the nested quantifier backtrack at length on a single line. The
  // cancel has to interrupt the engine mid-match.
  const Outcome outcome = search(folder.path(), {"(a+)+$", true, true}, {}, stop);
  canceller.join();
  EXPECT_TRUE(outcome.summary.cancelled);
  EXPECT_TRUE(outcome.batches.empty());
}

TEST(WorkspaceSearchTest, StopsAtTheMatchLimitAndSaysSo) {
  TempFolder folder;
  const std::string root = folder.make_folder("ws");
  // Three files hold 3, 2 and 1 matches, 6 in all.
  folder.write("ws/a.md", "hit hit\nhit\n");
  folder.write("ws/b.md", "hit hit\n");
  folder.write("ws/c.md", "hit\n");
  SearchLimits limits;
  limits.max_matches = 5;
  Outcome outcome = search(root, {"hit", false, true}, limits);
  // With a limit of 5, the search stops right after b.md's second match. c.md is never reported,
  // and `truncated` is set because more matches remained.
  EXPECT_EQ(outcome.matches(root), (Lines{"a.md:1:0-3", "a.md:1:4-7", "a.md:2:0-3", "b.md:1:0-3", "b.md:1:4-7"}));
  EXPECT_TRUE(outcome.summary.truncated);
  EXPECT_EQ(outcome.summary.matches, 5u);
  limits.max_matches = 6;  // exactly as many as there are
  outcome = search(root, {"hit", false, true}, limits);
  EXPECT_EQ(outcome.summary.matches, 6u);
  // A limit equal to the real total is not a truncation.
  EXPECT_FALSE(outcome.summary.truncated);
  EXPECT_EQ(outcome.summary.files_searched, 3u);
}

TEST(WorkspaceSearchTest, BatchesKeepTheOrderWhateverTheThreads) {
  TempFolder folder;
  const std::string root = many_files(folder, 300);
  folder.write("ws/f1100.md", std::string(1 << 20, 'x') + "\na hit\n");  // one slow file in the middle
  SearchLimits limits;
  limits.batch_matches = 7;
  limits.worker_threads = 4;
  const Outcome outcome = search(root, {"hit", false, true}, limits);
  const Lines found = outcome.matches(root);
  ASSERT_EQ(found.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    const std::string line = i == 100 ? ":2:2-5" : ":1:2-5";
    EXPECT_EQ(found[static_cast<std::size_t>(i)], "f" + std::to_string(1000 + i) + ".md" + line);
  }
  // With 300 matches at 7 per batch there must be several batches, and the order must hold across
  // all of them.
  EXPECT_GT(outcome.batches.size(), 1u);
}

TEST(WorkspaceSearchTest, UnreadableFilesAreCountedNotReported) {
  TempFolder folder;
  folder.write("a.md", "hit\n");
  const std::vector<std::string> paths = {folder / "a.md", folder / "gone.md"};
  auto matcher = compile_search_query({"hit", false, true});
  std::vector<SearchMatch> delivered;
  // Default limits and a default std::stop_token, which has no stop state and so can never be
  // stopped.
  const SearchSummary summary = search_files_in_order(paths, *matcher.value(), {}, {},
                                                      [&](std::vector<SearchMatch> batch) {
                                                        for (auto& match : batch) delivered.push_back(match);
                                                      });
  EXPECT_EQ(summary.files_searched, 2u);
  // The missing file is counted both as searched and as unreadable. It raises no error and
  // delivers no match.
  EXPECT_EQ(summary.unreadable_files, 1u);
  EXPECT_EQ(delivered.size(), 1u);
}

}  // namespace
}  // namespace velora
