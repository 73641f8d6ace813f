/*
 * Drives CommandRouter through its public entries against the real file system inside a temporary
 * folder. It covers which names the router knows and the exact refusal and error texts the page
 * receives. It also covers each command's answer, including stamp-checked saves, the split
 * read_file answer and state records kept inside their folder.
 */
#include "host/command_router.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "host/file_system.h"
#include "host/host_commands.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::read_bytes;
using testing::TempFolder;

std::string args(const nlohmann::json& record) { return record.dump(); }

class CommandRouterTest : public ::testing::Test {
 protected:
  // Each call builds a fresh router, but all of them share the fixture's latch and a state folder
  // under the temporary folder. State and the start-up answer therefore persist across routers
  // within one test.
  CommandRouter router(std::vector<std::string> argv = {"velora-md"}) {
    return CommandRouter(ProcessArguments{std::move(argv)}, system_file_system(), taken_, folder_ / "state");
  }

  std::atomic<bool> taken_{false};
  TempFolder folder_;
};

TEST_F(CommandRouterTest, KnowsExactlyItsCommands) {
  for (const char* name : {"read_file", "write_file", "list_workspace", "take_startup_open_path", "save_file",
                           "file_stamp", "read_state", "write_state", "remove_state", "list_state",
                           "save_pasted_image", "read_frontmatter"}) {
    EXPECT_TRUE(is_host_command(name)) << name;
  }
  // Names match exactly, so a different case, a trailing space and plugin-style names are all
  // refused.
  for (const char* name : {"READ_FILE", "read_file ", "", "plugin:dialog|open", "plugin:dialog|message"}) {
    EXPECT_FALSE(is_host_command(name)) << name;
  }
}

TEST_F(CommandRouterTest, RefusesBeforeAnyCommandRuns) {
  const std::string target = folder_ / "a.md";
  const struct {
    const char* command;
    std::string args_json;
    std::string text;
  } cases[] = {
      {"plugin:dialog|message", "{}", "unknown command: plugin:dialog|message"},
      {"Read_File", "{}", "unknown command: Read_File"},
      {"read_file", "[]", "invalid args for command `read_file`: expected a JSON object"},
      {"read_file", "null", "invalid args for command `read_file`: expected a JSON object"},
      {"read_file", "{", "invalid args for command `read_file`: not valid JSON"},
      {"read_file", "{\"path\":\"\xFF\"}", "invalid args for command `read_file`: not valid JSON"},
      {"read_file", "{}", "invalid args `path` for command `read_file`: missing required key"},
      {"read_file", "{\"path\":42}", "invalid args `path` for command `read_file`: expected a string"},
      {"read_file", "{\"path\":null}", "invalid args `path` for command `read_file`: expected a string"},
      {"write_file", args({{"path", target}}), "invalid args `content` for command `write_file`: missing required key"},
      {"write_file", args({{"content", "x"}}), "invalid args `path` for command `write_file`: missing required key"},
      {"write_file", args({{"path", target}, {"content", 1}}),
       "invalid args `content` for command `write_file`: expected a string"},
      {"list_workspace", args({{"path", folder_.path()}}),
       "invalid args `rootPath` for command `list_workspace`: missing required key"},
      {"save_pasted_image", args({{"documentPath", target}}),
       "invalid args `pngBase64` for command `save_pasted_image`: missing required key"},
      {"save_pasted_image", args({{"pngBase64", ""}}),
       "invalid args `documentPath` for command `save_pasted_image`: missing required key"},
      {"list_installed_fonts", "{}", "invalid args `families` for command `list_installed_fonts`: missing required key"},
      {"list_installed_fonts", args({{"families", "Noto Sans CJK JP"}}),
       "invalid args `families` for command `list_installed_fonts`: expected a list of strings"},
      {"list_installed_fonts", args({{"families", {"Noto Sans CJK JP", 3}}}),
       "invalid args `families` for command `list_installed_fonts`: expected a list of strings"},
  };
  // Each case is first sent as text through `dispatch`, then, when it parses, through
  // `answer_parsed`; both roads must give the same refusal.
  for (const auto& c : cases) {
    const CommandResult result = router().dispatch(c.command, c.args_json);
    EXPECT_FALSE(result.ok()) << c.command << " " << c.args_json;
    EXPECT_EQ(result.error(), c.text);
    // The dispatcher's road refuses the parsed record in the same words.
    const auto parsed = nlohmann::json::parse(c.args_json, nullptr, /*allow_exceptions=*/false);
    // Cases whose text is not valid JSON, such as the lone "{" and the ill-formed byte, have no
    // parsed record to send.
    if (parsed.is_discarded()) continue;
    const AnswerResult answer = router().answer_parsed(c.command, parsed);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args_json;
    EXPECT_EQ(answer.error(), c.text);
  }
  // The check covers the whole temporary folder, so it also fails if building the routers created
  // the state folder.
  EXPECT_TRUE(folder_.names().empty());  // the refused write_file calls wrote nothing
}

TEST_F(CommandRouterTest, CommandErrorsReachThePageAsPlainTexts) {
  const std::string file = folder_.write("note.md", "x");
  // The cases include a folder read as a file, which gives an io error carrying the system's
  // message. They also include "/" and the empty path, which have no parent folder to write into.
  const struct {
    const char* command;
    std::string args_json;
    std::string text;
  } cases[] = {
      {"read_file", args({{"path", folder_ / "missing.md"}}), "path not found: " + folder_ / "missing.md"},
      {"read_file", args({{"path", folder_.path()}}), "io error: Is a directory (os error 21)"},
      {"read_frontmatter", args({{"path", folder_ / "missing.md"}}), "path not found: " + folder_ / "missing.md"},
      {"read_frontmatter", "{}", "invalid args `path` for command `read_frontmatter`: missing required key"},
      {"write_file", args({{"path", "/"}, {"content", "x"}}), "io error: destination has no parent directory"},
      {"write_file", args({{"path", ""}, {"content", "x"}}), "io error: destination has no parent directory"},
      {"list_workspace", args({{"rootPath", file}}), "io error: not a directory: " + file},
      {"list_workspace", args({{"rootPath", folder_ / "missing"}}), "path not found: " + folder_ / "missing"},
  };
  // Only `dispatch` is checked here; these failures come from the command code after the arguments
  // were accepted.
  for (const auto& c : cases) {
    const CommandResult result = router().dispatch(c.command, c.args_json);
    EXPECT_FALSE(result.ok()) << c.command << " " << c.args_json;
    EXPECT_EQ(result.error(), c.text);
  }
}

TEST_F(CommandRouterTest, WriteThenReadThenList) {
  const std::string path = folder_ / "note.md";
  // The extra key is ignored. The content mixes quotes, a CRLF ending, a multibyte character and a
  // control byte.
  const CommandResult written =
      router().dispatch("write_file", args({{"path", path}, {"content", "\"hi\"\r\n\xE6\x97\xA5\x01"}, {"extra", 1}}));
  EXPECT_TRUE(written.ok());
  EXPECT_EQ(written.value(), "null");

  const CommandResult read = router().dispatch("read_file", args({{"path", path}}));
  // The size is the byte count on disk: four for the quoted word, two for CRLF, three for the
  // multibyte character and one for the control byte, 10 in all. The content comes back with LF,
  // and "eol" records crlf.
  EXPECT_TRUE(read.ok());
  // The file's stamp follows the three fields; its values are the disk's.
  EXPECT_TRUE(read.value().starts_with(
      "{\"content\":\"\\\"hi\\\"\\n\xE6\x97\xA5\\u0001\",\"encoding\":\"utf-8\",\"eol\":\"crlf\",\"stamp\":{\"size\":10,"))
      << read.value();

  // Handed to the page, the content stays apart from the JSON; joined again
  // it is the same record.
  AnswerResult answer = router().answer_parsed("read_file", {{"path", path}});
  ASSERT_TRUE(answer.ok());
  ASSERT_TRUE(answer.value().long_text.has_value());
  EXPECT_EQ(answer.value().long_text->text, "\"hi\"\n\xE6\x97\xA5\x01");
  // "content" is null in the JSON and its text is held in `long_text`; `joined_json` must rebuild
  // exactly what `dispatch` answered.
  EXPECT_TRUE(answer.value().json.starts_with(R"({"content":null,"encoding":"utf-8","eol":"crlf",)")) << answer.value().json;
  EXPECT_EQ(joined_json(std::move(answer.value())), read.value());

  const CommandResult listed = router().dispatch("list_workspace", args({{"rootPath", folder_.path()}}));
  EXPECT_TRUE(listed.ok());
  const auto tree = nlohmann::json::parse(listed.value());
  // A file's node carries name, path and kind, with no "children" key.
  EXPECT_EQ(tree["children"][0], nlohmann::json({{"name", "note.md"}, {"path", path}, {"kind", "file"}}));
  EXPECT_FALSE(tree["children"][0].contains("children"));
}

TEST_F(CommandRouterTest, ReadFrontmatterAnswersTheBlockOrNull) {
  const std::string knowledge = folder_.write("k.md", "---\r\ntags: [a]\r\n---\r\nbody");
  const CommandResult block = router().dispatch("read_frontmatter", args({{"path", knowledge}}));
  ASSERT_TRUE(block.ok());
  // The CRLF endings come back as LF inside the block.
  EXPECT_EQ(block.value(), R"({"frontmatter":"---\ntags: [a]\n---\n"})");

  const std::string plain = folder_.write("p.md", "body");
  const CommandResult none = router().dispatch("read_frontmatter", args({{"path", plain}}));
  ASSERT_TRUE(none.ok());
  // A file without a block answers null, not an error.
  EXPECT_EQ(none.value(), R"({"frontmatter":null})");
}

TEST_F(CommandRouterTest, SavePastedImageAnswersTheAddressBesideTheDocument) {
  const std::string document = folder_.write("day.md", "");
  const std::string png = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==";
  const CommandResult saved = router().dispatch("save_pasted_image", args({{"documentPath", document}, {"pngBase64", png}}));
  ASSERT_TRUE(saved.ok()) << saved.error();
  const auto answer = nlohmann::json::parse(saved.value());
  const std::string address = answer.at("relativePath");
  // The answer is relative to the document's folder. `substr(7)` drops "assets/" (seven
  // characters) so it can be compared with the one file saved there.
  EXPECT_TRUE(address.starts_with("assets/") && address.ends_with(".png")) << address;
  EXPECT_EQ(folder_.names("assets"), std::vector<std::string>{address.substr(7)});

  const CommandResult refused =
      router().dispatch("save_pasted_image", args({{"documentPath", document}, {"pngBase64", "R0lGODlh"}}));
  // Base64 whose bytes are not a PNG file is refused with an io error.
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "io error: pasted picture is not a PNG file");
}

TEST_F(CommandRouterTest, ListInstalledFontsAnswersTheInstalledFamiliesAsAList) {
  // The result depends on the machine's fonts: it expects "Noto Sans CJK JP" to be installed and
  // the made-up family not.
  const CommandResult fonts =
      router().dispatch("list_installed_fonts", args({{"families", {"Velora Made-Up Mincho", "Noto Sans CJK JP"}}}));
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  EXPECT_EQ(fonts.value(), R"(["Noto Sans CJK JP"])");
  // An empty list is accepted and answers an empty array.
  EXPECT_EQ(router().dispatch("list_installed_fonts", args({{"families", nlohmann::json::array()}})).value(), "[]");
}

TEST_F(CommandRouterTest, StartupPathIgnoresItsArgumentsAndAnswersOnce) {
  const std::string file = folder_.write("start.md", "");
  CommandRouter startup = router({"velora-md", file});
  // The argument text is not JSON, yet the call succeeds and answers the quoted path from argv[1].
  EXPECT_EQ(startup.dispatch("take_startup_open_path", "not json at all").value(), "\"" + file + "\"");
  // The shared latch is now set, so the second call answers null.
  const CommandResult second = startup.dispatch("take_startup_open_path", "{}");
  EXPECT_TRUE(second.ok());
  EXPECT_EQ(second.value(), "null");
}

TEST_F(CommandRouterTest, SaveFileChecksTheStampAndFileStampAnswersIt) {
  const std::string path = folder_ / "note.md";
  ASSERT_TRUE(router().dispatch("write_file", args({{"path", path}, {"content", "one"}})).ok());
  const CommandResult stamp = router().dispatch("file_stamp", args({{"path", path}}));
  ASSERT_TRUE(stamp.ok());
  const nlohmann::json known = nlohmann::json::parse(stamp.value());
  // The stamp's size is the byte count of "one".
  EXPECT_EQ(known["size"], 3);

  // Rewriting the file outside the router changes its stamp, so the save below no longer matches
  // `known`.
  folder_.write("note.md", "changed elsewhere");
  const CommandResult refused =
      router().dispatch("save_file", args({{"path", path}, {"content", "two"}, {"expectedStamp", known}}));
  // A stamp mismatch is an ok answer with status changed-on-disk, not a failure, and the disk
  // keeps the other content.
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(nlohmann::json::parse(refused.value())["status"], "changed-on-disk");
  EXPECT_EQ(read_bytes(path), "changed elsewhere");

  // Without `expectedStamp` the save is not checked, and it overwrites the file.
  const CommandResult saved = router().dispatch("save_file", args({{"path", path}, {"content", "two"}}));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(nlohmann::json::parse(saved.value())["status"], "saved");
  EXPECT_EQ(read_bytes(path), "two");
  // A missing file has no stamp and answers null.
  EXPECT_EQ(router().dispatch("file_stamp", args({{"path", folder_ / "missing.md"}})).value(), "null");
}

TEST_F(CommandRouterTest, StateRecordsStayInTheStateFolder) {
  CommandRouter state_router = router();
  EXPECT_EQ(state_router.dispatch("read_state", args({{"name", "session.json"}})).value(), "null");
  ASSERT_TRUE(state_router.dispatch("write_state", args({{"name", "recovery/t1.json"}, {"content", "{\"a\":1}"}})).ok());
  // The record's text comes back as a JSON string, so its quotes are escaped.
  EXPECT_EQ(state_router.dispatch("read_state", args({{"name", "recovery/t1.json"}})).value(), "\"{\\\"a\\\":1}\"");
  // Listing names each record with its folder prefix.
  EXPECT_EQ(state_router.dispatch("list_state", args({{"folder", "recovery"}})).value(), "[\"recovery/t1.json\"]");
  EXPECT_TRUE(state_router.dispatch("remove_state", args({{"name", "recovery/t1.json"}})).ok());
  EXPECT_EQ(state_router.dispatch("list_state", args({{"folder", "recovery"}})).value(), "[]");

  // A name with ".." that would leave the state folder is refused.
  const CommandResult outside = state_router.dispatch("write_state", args({{"name", "../x.json"}, {"content", ""}}));
  EXPECT_FALSE(outside.ok());
  EXPECT_EQ(outside.error(), "io error: not a state record name: ../x.json");
  // Only the state folder exists in the temporary folder, so nothing was written beside it.
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"state"});
}

}  // namespace
}  // namespace velora
