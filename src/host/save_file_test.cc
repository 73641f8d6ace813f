/*
 * Round-trips files through read_file and save_file on the real file system in temporary folders.
 * Legacy Japanese encodings and CRLF are kept byte for byte, text the encoding cannot hold is
 * refused before writing, and a change on disk since the read is never overwritten. Malformed
 * argument records are refused by parse_save_request. Helpers build a save request from a read's
 * result, so each save expects the stamp that read reported.
 */
#include "host/save_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/file_commands.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::read_bytes;
using testing::TempFolder;

std::string fixture(const std::string& name) {
  // Fixture files are read from the encodings folder under VELORA_FIXTURE_DIR.
  return read_bytes(std::string(VELORA_FIXTURE_DIR) + "/encodings/" + name);
}

nlohmann::json save_answer(const SaveRequest& request) {
  // A failed save records its error text and yields null JSON, so the test carries on to its other
  // expectations.
  auto answer = save_file(system_file_system(), request);
  EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error().text());
  return answer.ok() ? nlohmann::json::parse(answer.value()) : nlohmann::json();
}

nlohmann::json stamp_json(const FileStamp& stamp) { return nlohmann::json::parse(file_stamp_json(stamp)); }

// Copying the read's stamp into expected makes the save refuse if the file changed after that
// read.
SaveRequest request_for(const std::string& path, const ReadFileResult& read) {
  SaveRequest request;
  request.path = path;
  request.content = read.content;
  request.encoding = read.encoding;
  request.eol = read.eol;
  request.expected = read.stamp;
  return request;
}

TEST(SaveFile, LegacyJapaneseFilesReadAndSaveInTheirOwnEncoding) {
  const std::string original = fixture("utf8_original.md");
  struct Case {
    const char* file;
    const char* encoding;
    const char* eol;
  };
  // One case uses Shift_JIS with CRLF and one EUC-JP with LF; both must decode to the same UTF-8
  // original.
  for (const Case& c : {Case{"shift_jis_crlf.md", "shift_jis", "crlf"}, Case{"euc_jp.md", "euc-jp", "lf"}}) {
    SCOPED_TRACE(c.file);
    TempFolder temp;
    const std::string bytes = fixture(c.file);
    const std::string path = temp.write("note.md", bytes);
    auto read = read_file(system_file_system(), path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().content, original);
    EXPECT_EQ(encoding_name(read.value().encoding), c.encoding);
    EXPECT_EQ(line_ending_name(read.value().eol), c.eol);
    EXPECT_EQ(read.value().replacements, 0u);

    // Unchanged: byte for byte what was there.
    SaveRequest request = request_for(path, read.value());
    // Content, encoding and line endings unchanged from the read must give back the exact original
    // bytes.
    EXPECT_EQ(save_answer(request)["status"], "saved");
    EXPECT_EQ(read_bytes(path), bytes);

    // Edited: still that encoding, read back the same.
    request.content += "追記しました。\n";
    // The first save changed the file's stamp, so the read's stamp would now give changed-on-disk;
    // the current stamp is expected instead.
    request.expected = file_stamp(system_file_system(), path);
    EXPECT_EQ(save_answer(request)["status"], "saved");
    auto again = read_file(system_file_system(), path);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(encoding_name(again.value().encoding), c.encoding);
    EXPECT_EQ(again.value().content, original + "追記しました。\n");
  }
}

TEST(SaveFile, TextTheEncodingCannotHoldIsNotWritten) {
  TempFolder temp;
  const std::string bytes = fixture("shift_jis_crlf.md");
  const std::string path = temp.write("note.md", bytes);
  auto read = read_file(system_file_system(), path);
  ASSERT_TRUE(read.ok());
  SaveRequest request = request_for(path, read.value());
  // The emoji has no Shift_JIS form, and "ab" is two UTF-16 units, hence offset 2; the file keeps
  // its original bytes.
  request.content = "ab\xF0\x9F\x98\x80";  // "ab" and an emoji
  const nlohmann::json answer = save_answer(request);
  EXPECT_EQ(answer, nlohmann::json::parse(R"({"status":"unmappable","offset":2})"));
  EXPECT_EQ(read_bytes(path), bytes);
}

TEST(SaveFile, AChangeOnDiskSinceTheReadIsNeverOverwritten) {
  TempFolder temp;
  const std::string path = temp.write("note.md", "mine\n");
  auto read = read_file(system_file_system(), path);
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(read.value().stamp.has_value());

  // Another program appends.
  temp.write("note.md", "mine\ntheirs\n");
  SaveRequest request = request_for(path, read.value());
  request.content = "mine, edited\n";
  nlohmann::json answer = save_answer(request);
  // The answer carries the stamp now on disk, the other program's text survives, and no other file
  // is left in the folder.
  EXPECT_EQ(answer["status"], "changed-on-disk");
  EXPECT_EQ(answer["stamp"], stamp_json(*file_stamp(system_file_system(), path)));
  EXPECT_EQ(read_bytes(path), "mine\ntheirs\n");
  EXPECT_EQ(temp.names(), std::vector<std::string>{"note.md"});

  // Saving with the stamp it reported goes through and answers the new one.
  request.expected = file_stamp(system_file_system(), path);
  answer = save_answer(request);
  EXPECT_EQ(answer["status"], "saved");
  EXPECT_EQ(answer["stamp"], stamp_json(*file_stamp(system_file_system(), path)));
  EXPECT_EQ(read_bytes(path), "mine, edited\n");

  // A first save expects no file; one that appeared meanwhile is kept.
  request.path = temp / "new.md";
  // An engaged but empty expected stamp means no file may exist, so a file written in between is
  // kept.
  request.expected = std::optional<FileStamp>();
  temp.write("new.md", "someone else's\n");
  EXPECT_EQ(save_answer(request)["status"], "changed-on-disk");
  EXPECT_EQ(read_bytes(temp / "new.md"), "someone else's\n");
}

TEST(SaveFile, ReadFileCountsReplacementsAndReportsTheStamp) {
  TempFolder temp;
  const std::string path = temp.write("stray.md", "caf\xE9 and \xFF\xFE plain\r\n");
  auto read = read_file(system_file_system(), path);
  ASSERT_TRUE(read.ok());
  // Three stray bytes become three replacements while the encoding stays utf-8; the stamp's size
  // is the file's 19 bytes as stored.
  EXPECT_EQ(read.value().replacements, 3u);
  EXPECT_EQ(encoding_name(read.value().encoding), "utf-8");
  const nlohmann::json record = nlohmann::json::parse(read_file_result_json(read.value()));
  EXPECT_EQ(record["replacements"], 3);
  EXPECT_EQ(record["stamp"], stamp_json(*file_stamp(system_file_system(), path)));
  EXPECT_EQ(record["stamp"]["size"], 19);
}

TEST(SaveFile, RequestsAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    const char* args;
    const char* refusal;
  };
  // Each record fails on one key, and the refusal text names that key, the command and the
  // problem.
  const Case cases[] = {
      {R"({"content":"x"})", "invalid args `path` for command `save_file`: missing required key"},
      {R"({"path":"/tmp/x.md","content":1})", "invalid args `content` for command `save_file`: expected a string"},
      {R"({"path":"/tmp/x.md","content":"x","encoding":"latin1"})",
       "invalid args `encoding` for command `save_file`: expected \"utf-8\", \"shift_jis\" or \"euc-jp\""},
      {R"({"path":"/tmp/x.md","content":"x","eol":"cr"})",
       "invalid args `eol` for command `save_file`: expected \"lf\" or \"crlf\""},
      {R"({"path":"/tmp/x.md","content":"x","expectedStamp":{"size":1}})",
       "invalid args `expectedStamp` for command `save_file`: expected a file stamp or null"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_save_request(nlohmann::json::parse(c.args));
    ASSERT_FALSE(parsed.ok()) << c.args;
    EXPECT_EQ(parsed.error(), c.refusal);
  }
  // Stamp fields other than size arrive as strings and still parse into the numeric FileStamp{3,
  // 17, 2, 99}.
  const auto parsed = parse_save_request(nlohmann::json::parse(
      R"({"path":"a.md","content":"x","encoding":"euc-jp","eol":"crlf","expectedStamp":{"size":3,"mtimeNs":"17","dev":"2","ino":"99"}})"));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const SaveRequest& request = parsed.value();
  EXPECT_EQ(request.encoding, TextEncoding::EucJp);
  EXPECT_EQ(request.eol, LineEnding::CrLf);
  EXPECT_EQ(request.expected, std::optional<std::optional<FileStamp>>(FileStamp{3, 17, 2, 99}));
}

}  // namespace
}  // namespace velora
