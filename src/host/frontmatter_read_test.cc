/*
 * Tests read_frontmatter and frontmatter_read_json on real files written into a temporary folder
 * and read through a FaultyFileSystem. One table checks the block rule on decoded text: CR LF and
 * lone CR become LF, a leading mark is dropped, and a legacy encoding is decoded. A second table
 * checks where a limited read is cut. Error cases check that failures carry read_file's messages,
 * and a last test checks the answer record's escaping.
 */
#include "host/frontmatter_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "host/testing/faulty_file_system.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::FaultyFileSystem;
using testing::TempFolder;

// "category: カテゴリ" in Shift_JIS and in UTF-8.
#define SJIS_LINE "category: \x83\x4A\x83\x65\x83\x53\x83\x8A"
#define UTF8_LINE "category: \xE3\x82\xAB\xE3\x83\x86\xE3\x82\xB4\xE3\x83\xAA"

// `label` is streamed into every failing assertion; `block` is the expected result, nullopt when
// no block should be found.
struct BlockCase {
  const char* label;
  std::string bytes;
  std::optional<std::string> block;
};

// The page's rule, on the file's bytes as read_file decodes them.
const BlockCase kBlockCases[] = {
    {"block and body", "---\na: 1\n---\nbody\n", "---\na: 1\n---\n"},
    {"block alone", "---\na: 1\n---\n", "---\na: 1\n---\n"},
    {"empty source", "---\n\n---\nbody", "---\n\n---\n"},
    {"no block", "# title\n---\n", std::nullopt},
    {"empty file", "", std::nullopt},
    {"opening without its line break", "---", std::nullopt},
    {"opening followed by text", "--- a\nb\n---\n", std::nullopt},
    {"a dash line right after the opening does not close", "---\n---\nb: 2\n---\nrest", "---\n---\nb: 2\n---\n"},
    {"a longer dash line does not close", "---\na: 1\n----\nb: 2\n---\n", "---\na: 1\n----\nb: 2\n---\n"},
    {"closing line with more after the dashes", "---\na\n--- x\n---\n", "---\na\n--- x\n---\n"},
    {"closing line without a line break", "---\na: 1\n---", std::nullopt},
    {"unterminated", "---\na: 1\nb: 2\n", std::nullopt},
    {"CR LF", "---\r\na: 1\r\n---\r\nbody\r\n", "---\na: 1\n---\n"},
    {"mark", "\xEF\xBB\xBF---\na: 1\n---\nbody", "---\na: 1\n---\n"},
    {"mark and CR LF", "\xEF\xBB\xBF---\r\na: 1\r\n---\r\n", "---\na: 1\n---\n"},
    {"lone CR line breaks", "---\ra: 1\r---\rbody", "---\na: 1\n---\n"},
    {"mark after the start is text", "a\xEF\xBB\xBF---\na\n---\n", std::nullopt},
    {"Shift_JIS", "---\r\n" SJIS_LINE "\r\n---\r\n\x82\xA0", "---\n" UTF8_LINE "\n---\n"},
    {"bad byte in the body", "---\na: 1\n---\n\xFF", "---\na: 1\n---\n"},
};

// Every case rewrites the same note.md, so each read sees only that case's bytes; ok is asserted
// because none of these inputs is an error.
TEST(FrontmatterReadTest, FindsTheBlockAsThePageDoes) {
  TempFolder folder;
  FaultyFileSystem fs;
  for (const auto& c : kBlockCases) {
    const auto read = read_frontmatter(fs, folder.write("note.md", c.bytes));
    ASSERT_TRUE(read.ok()) << c.label;
    EXPECT_EQ(read.value(), c.block) << c.label;
  }
}

// With limit L the read takes L + 1 bytes and cuts back to whole lines only when more than L came
// back.
TEST(FrontmatterReadTest, ReadsOnlyUpToTheLimit) {
  TempFolder folder;
  FaultyFileSystem fs;
  // Worked cut: with limit 20 the first 20 bytes end in "---" without its line break, whole_lines
  // keeps the 17 bytes up to the LF after the tags line, and no block closes. With limit 21 the
  // closing LF is kept. In the Shift_JIS case the block is 27 bytes, so limit 28 cuts after one
  // byte of the body and whole_lines drops that byte.
  const std::string block = "---\ntags: [a, b]\n---\n";  // 21 bytes
  const std::string body(1000, 'x');
  const struct {
    const char* label;
    std::string bytes;
    std::size_t limit;
    std::optional<std::string> block;
  } cases[] = {
      {"block well inside", block + body, 64, block},
      {"closing line break is the last byte read", block + body, block.size(), block},
      {"closing line break one byte beyond", block + body, block.size() - 1, std::nullopt},
      {"block longer than the limit", "---\n" + std::string(100, 'y') + "\n---\n", 64, std::nullopt},
      {"unterminated in a long file", "---\na: 1\n" + body, 64, std::nullopt},
      {"whole file within the limit", block, block.size(), block},
      // The limit cuts "カ" of the body in two: the cut character is not read.
      {"cut inside a character", block + "\xE3\x82\xAB", block.size() + 2, block},
      // Cut inside the body's two-byte character: still read as Shift_JIS.
      {"cut inside a Shift_JIS character", "---\n" SJIS_LINE "\n---\n\x83\x4A\x83\x4A", 28,
       "---\n" UTF8_LINE "\n---\n"},
  };
  // The limit is passed explicitly, overriding kFrontmatterReadLimit, so small files can exercise
  // the cut.
  for (const auto& c : cases) {
    const auto read = read_frontmatter(fs, folder.write("note.md", c.bytes), c.limit);
    ASSERT_TRUE(read.ok()) << c.label;
    EXPECT_EQ(read.value(), c.block) << c.label;
  }
}

// Each failure must carry the same error text that read_file gives for that path.
TEST(FrontmatterReadTest, FailsAsReadFileDoes) {
  TempFolder folder;
  FaultyFileSystem fs;
  const auto missing = read_frontmatter(fs, folder / "missing.md");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().text(), "path not found: " + folder / "missing.md");

  const auto directory = read_frontmatter(fs, folder.path());
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error().text(), "io error: Is a directory (os error 21)");

  // The fault is set on the read step, so the file exists and the error must come from reading it.
  FaultyFileSystem failing(FaultyFileSystem::Step::Read, EIO);
  const auto unreadable = read_frontmatter(failing, folder.write("note.md", "---\na\n---\n"));
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error().text(), "io error: Input/output error (os error 5)");
}

TEST(FrontmatterReadTest, AnswerRecord) {
  // Quotes and line breaks in the block must come out JSON-escaped inside the string.
  EXPECT_EQ(frontmatter_read_json(std::string("---\na: \"1\"\n---\n")), R"({"frontmatter":"---\na: \"1\"\n---\n"})");
  EXPECT_EQ(frontmatter_read_json(std::nullopt), R"({"frontmatter":null})");
}

}  // namespace
}  // namespace velora
