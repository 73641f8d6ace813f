/*
 * Tests parse_file_dialog_options on full, empty and mistyped argument records, filter_patterns on
 * letter case and catch-all extensions, and dialog_answer_json on cancel, single and multiple
 * answers, escaping and bytes that are not UTF-8. Each table pairs an input with the exact value
 * or error text the page would receive, and failures are labelled with the input.
 */
#include "host/file_dialog_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

TEST(FileDialogOptionsTest, ReadsEveryFieldThePageSends) {
  // Non-ASCII title and paths check that UTF-8 text passes through parse unchanged; directory is
  // sent explicitly as false.
  const ParsedDialogOptions parsed = parse_file_dialog_options(R"({"options":{
      "directory":false,"multiple":true,"title":"ファイルを開く","defaultPath":"無題.md",
      "workspacePath":"/home/u/notes","documentPath":"/home/u/notes/a.md",
      "filters":[{"name":"Markdown","extensions":["md","markdown"]},{"name":"すべて","extensions":["*"]}]}})");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const FileDialogOptions& options = parsed.value();
  EXPECT_FALSE(options.directory);
  EXPECT_TRUE(options.multiple);
  EXPECT_EQ(options.title, "ファイルを開く");
  EXPECT_EQ(options.default_path, "無題.md");
  EXPECT_EQ(options.workspace_path, "/home/u/notes");
  EXPECT_EQ(options.document_path, "/home/u/notes/a.md");
  ASSERT_EQ(options.filters.size(), 2u);
  EXPECT_EQ(options.filters[0].name, "Markdown");
  EXPECT_EQ(options.filters[0].extensions, (std::vector<std::string>{"md", "markdown"}));
  EXPECT_EQ(options.filters[1].name, "すべて");
}

TEST(FileDialogOptionsTest, AbsentFieldsKeepTheirDefaults) {
  // No options key, null options, an empty record and a null field must all give the defaults
  // rather than an error.
  for (const char* args : {"{}", R"({"options":null})", R"({"options":{}})", R"({"options":{"title":null}})"}) {
    const ParsedDialogOptions parsed = parse_file_dialog_options(args);
    ASSERT_TRUE(parsed.ok()) << args;
    EXPECT_FALSE(parsed.value().directory) << args;
    EXPECT_FALSE(parsed.value().multiple) << args;
    EXPECT_EQ(parsed.value().title, "") << args;
    EXPECT_TRUE(parsed.value().filters.empty()) << args;
  }
}

TEST(FileDialogOptionsTest, FieldsOfTheWrongTypeRefuseTheCall) {
  // Each row breaks one rule. Unparsable text and a non-object top level share the arguments
  // error, while a bad filter row names filters whatever part is wrong: an object instead of a
  // list, a bare string entry, a numeric name, a string for extensions or a number inside them.
  const struct {
    const char* args;
    const char* error;
  } cases[] = {
      {"[]", "invalid dialog arguments: not an object"},
      {"{", "invalid dialog arguments: not an object"},
      {R"({"options":"x"})", "invalid dialog options: not an object"},
      {R"({"options":{"directory":"yes"}})", "invalid dialog options: directory"},
      {R"({"options":{"multiple":1}})", "invalid dialog options: multiple"},
      {R"({"options":{"title":5}})", "invalid dialog options: title"},
      {R"({"options":{"defaultPath":["a.md"]}})", "invalid dialog options: defaultPath"},
      {R"({"options":{"workspacePath":1}})", "invalid dialog options: workspacePath"},
      {R"({"options":{"documentPath":false}})", "invalid dialog options: documentPath"},
      {R"({"options":{"filters":{"name":"md"}}})", "invalid dialog options: filters"},
      {R"({"options":{"filters":["md"]}})", "invalid dialog options: filters"},
      {R"({"options":{"filters":[{"name":1,"extensions":["md"]}]}})", "invalid dialog options: filters"},
      {R"({"options":{"filters":[{"name":"M","extensions":"md"}]}})", "invalid dialog options: filters"},
      {R"({"options":{"filters":[{"name":"M","extensions":[7]}]}})", "invalid dialog options: filters"},
  };
  for (const auto& c : cases) {
    const ParsedDialogOptions parsed = parse_file_dialog_options(c.args);
    EXPECT_FALSE(parsed.ok()) << c.args;
    EXPECT_EQ(parsed.error(), c.error) << c.args;
  }
}

TEST(FileDialogOptionsTest, FilterPatternsIgnoreAsciiCase) {
  // A mixed-case input gives the same pattern as lower case, and an empty extension list gives no
  // patterns at all, not a catch-all.
  const struct {
    std::vector<std::string> extensions;
    std::vector<std::string> patterns;
  } cases[] = {
      {{"md"}, {"*.[mM][dD]"}},
      {{"MD", "txt"}, {"*.[mM][dD]", "*.[tT][xX][tT]"}},
      {{"mp4"}, {"*.[mM][pP]4"}},
      {{"*"}, {"*"}},
      {{""}, {"*"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filter_patterns(FileFilter{"x", c.extensions}), c.patterns);
  }
}

TEST(FileDialogOptionsTest, AnswersNullOnCancelAndPathsAsJsonStrings) {
  // A second path is dropped without `multiple`. The last two rows check that quote and backslash
  // are escaped, and that a byte that is not valid UTF-8 becomes U+FFFD instead of failing the
  // answer.
  const struct {
    std::vector<std::string> paths;
    bool multiple;
    const char* json;
  } cases[] = {
      {{}, false, "null"},
      {{}, true, "null"},
      {{"/home/u/メモ.md"}, false, R"("/home/u/メモ.md")"},
      {{"/a.md", "/b.md"}, false, R"("/a.md")"},
      {{"/a.md", "/b.md"}, true, R"(["/a.md","/b.md"])"},
      {{"/x/\"quoted\"\\back.md"}, false, R"("/x/\"quoted\"\\back.md")"},
      {{"/x/bad\xFF.md"}, false, "\"/x/bad\xEF\xBF\xBD.md\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialog_answer_json(c.paths, c.multiple), c.json);
  }
}

}  // namespace
}  // namespace velora
