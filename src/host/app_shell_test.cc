/*
 * Tests AppShell's routing through RecordingShell, whose back-end hooks only record their
 * arguments. A real CommandRouter runs over the system file system, and a FakeMainLoop delivers
 * host-command answers only when a test runs it. Every reply is a RecordingReply that writes into
 * an Answer. Its call count shows whether an answer came at once, later, or more than once. The
 * cases cover host commands, the recent list, error text, dialogs, workspace search, the watched
 * set and refused messages.
 */
#include "host/app_shell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/command_router.h"
#include "host/file_system.h"
#include "host/testing/fake_main_loop.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using nlohmann::json;

// Builds the bridge text {"command":..., "args":...} the page would post.
std::string message(const char* command, const json& args) { return json{{"command", command}, {"args", args}}.dump(); }

// What the page would have received.
struct Answer {
  // Set by resolve with the JSON text the page would receive.
  std::optional<std::string> resolved_json;
  // Set by reject with the plain error text.
  std::optional<std::string> rejected_text;
  // Counts both resolve and reject calls, so 1 means answered exactly once and 0 means still
  // pending.
  int calls = 0;
};

// Writes into an Answer held by reference; the Answer must outlive every call made on this reply.
class RecordingReply final : public BridgeReply {
 public:
  explicit RecordingReply(Answer& answer) : answer_(answer) {}
  void resolve(const std::string& json) override {
    ++answer_.calls;
    answer_.resolved_json = json;
  }
  void reject(std::string_view text) override {
    ++answer_.calls;
    answer_.rejected_text = std::string(text);
  }

 private:
  Answer& answer_;
};

struct ShownDialog {
  FileDialogKind kind;
  FileDialogOptions options;
};

// The routing under test, with a dialog back end that only records and keeps
// the reply unanswered (as a dialog still open would).
class RecordingShell final : public AppShell {
 public:
  using AppShell::AppShell;
  std::vector<ShownDialog> dialogs;
  // Dialog replies are parked here unanswered, the way an open dialog would hold them.
  std::vector<std::unique_ptr<BridgeReply>> open_replies;
  std::vector<std::vector<std::string>> watched;
  std::vector<std::string> search_records;
  std::vector<std::string> recent_files;

 protected:
  // The empty text is what run() reports for a normal close.
  std::string run_impl() override { return {}; }
  void show_file_dialog_impl(FileDialogKind kind, FileDialogOptions options,
                             std::unique_ptr<BridgeReply> reply) override {
    dialogs.push_back({kind, std::move(options)});
    open_replies.push_back(std::move(reply));
  }
  void watch_files_impl(const std::vector<std::string>& paths) override { watched.push_back(paths); }
  void deliver_search_results_impl(const std::string& record_json) override { search_records.push_back(record_json); }
  void add_recent_file_impl(const std::string& path) override { recent_files.push_back(path); }
};

// Members are built in declaration order: the loop and the taken_ flag exist before router_, and
// router_ exists before shell_, which keeps references to both.
class AppShellTest : public ::testing::Test {
 protected:
  // Sends one message; host commands are answered once the main loop runs.
  Answer send(const std::string& text) {
    Answer answer;
    shell_.handle_bridge_message(text, std::make_unique<RecordingReply>(answer));
    return answer;
  }
  // First checks that no answer came synchronously, then runs the fake loop until one arrives. It
  // fails the test when run_until reports the answer never came.
  Answer send_and_wait(const std::string& text) {
    Answer answer;
    shell_.handle_bridge_message(text, std::make_unique<RecordingReply>(answer));
    EXPECT_EQ(answer.calls, 0) << "answered before the main loop ran: " << text;
    EXPECT_TRUE(loop_.run_until([&] { return answer.calls > 0; })) << text;
    return answer;
  }

  testing::TempFolder folder_;
  testing::FakeMainLoop loop_;
  std::atomic<bool> taken_{false};
  CommandRouter router_{ProcessArguments{{"velora-md"}}, system_file_system(), taken_};
  RecordingShell shell_{router_, loop_};
};

TEST_F(AppShellTest, HostCommandsAnswerThroughTheMainLoop) {
  // A non-ASCII file name, to show the path passes through the bridge intact.
  const std::string path = folder_ / "メモ.md";
  const Answer written = send_and_wait(message("write_file", {{"path", path}, {"content", "a\r\nb"}}));
  EXPECT_EQ(written.calls, 1);
  EXPECT_EQ(written.resolved_json, "null");

  const Answer read = send_and_wait(message("read_file", {{"path", path}}));
  // The file's stamp follows the three fields; its values are the disk's.
  ASSERT_TRUE(read.resolved_json.has_value());
  // The CRLF written above comes back as "a\nb" with eol "crlf". The stamp size is 4 because the
  // disk holds the four bytes a, CR, LF, b.
  EXPECT_TRUE(read.resolved_json->starts_with(R"({"content":"a\nb","encoding":"utf-8","eol":"crlf","stamp":{"size":4,)"))
      << *read.resolved_json;
  EXPECT_TRUE(shell_.dialogs.empty());
}

// Tracing the calls: the save adds path, a plain read adds nothing, and a read with addToRecent
// adds path again. The failed read and the refused save add nothing, which leaves exactly {path,
// path}.
TEST_F(AppShellTest, OpenedAndSavedFilesJoinTheRecentListOnlyOnceDone) {
  const std::string path = folder_ / "a.md";
  send_and_wait(message("save_file", {{"path", path}, {"content", "x"}}));
  send_and_wait(message("read_file", {{"path", path}}));
  send_and_wait(message("read_file", {{"path", path}, {"addToRecent", true}}));
  // A failed read and a save refused for a file changed on disk add nothing.
  send_and_wait(message("read_file", {{"path", folder_ / "missing.md"}, {"addToRecent", true}}));
  send_and_wait(message("save_file", {{"path", path}, {"content", "y"}, {"expectedStamp", nullptr}}));
  EXPECT_EQ(shell_.recent_files, (std::vector<std::string>{path, path}));
}

TEST_F(AppShellTest, HostErrorsReachThePageAsTheirPlainText) {
  // Quotes and script in the path must come back verbatim, as text.
  const std::string path = folder_ / R"(missing"});alert(1);//.md)";
  const Answer answer = send_and_wait(message("read_file", {{"path", path}}));
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.rejected_text, "path not found: " + path);
}

// Neither dialog answers (calls stay 0) because RecordingShell parks the replies; the options are
// checked as parsed from the page's JSON.
TEST_F(AppShellTest, DialogsGetTheirOptionsAndAnswerLater) {
  const Answer open = send(
      R"({"command":"plugin:dialog|open","args":{"options":{"directory":true,"title":"フォルダを開く"}}})");
  const Answer save = send(
      R"({"command":"plugin:dialog|save","args":{"options":{"defaultPath":"無題.md","filters":[{"name":"Markdown","extensions":["md"]}]}}})");
  EXPECT_EQ(open.calls, 0);
  EXPECT_EQ(save.calls, 0);
  ASSERT_EQ(shell_.dialogs.size(), 2u);
  EXPECT_EQ(shell_.dialogs[0].kind, FileDialogKind::kOpen);
  EXPECT_TRUE(shell_.dialogs[0].options.directory);
  EXPECT_EQ(shell_.dialogs[0].options.title, "フォルダを開く");
  EXPECT_EQ(shell_.dialogs[1].kind, FileDialogKind::kSave);
  EXPECT_EQ(shell_.dialogs[1].options.default_path, "無題.md");
  ASSERT_EQ(shell_.dialogs[1].options.filters.size(), 1u);
}

TEST_F(AppShellTest, WorkspaceSearchAnswersAtOnceAndPushesItsRecordsOnTheMainLoop) {
  const std::string root = folder_.make_folder("ws");
  folder_.write("ws/a.md", "a needle\n");

  // "(" is an invalid regex, so the start is rejected synchronously with the parser's message;
  // leaving out searchId is rejected the same way.
  const Answer bad = send(message("search_workspace", {{"rootPath", root}, {"query", "("}, {"regex", true}, {"searchId", 1}}));
  ASSERT_TRUE(bad.rejected_text.has_value());
  EXPECT_TRUE(bad.rejected_text->starts_with("io error: invalid regular expression: ")) << *bad.rejected_text;
  const Answer no_id = send(message("search_workspace", {{"rootPath", root}, {"query", "needle"}}));
  EXPECT_TRUE(no_id.rejected_text.has_value());

  const Answer started = send(message("search_workspace", {{"rootPath", root}, {"query", "needle"}, {"searchId", 2}}));
  EXPECT_EQ(started.resolved_json, R"({"searchId":2})");
  ASSERT_TRUE(loop_.run_until([&] {
    return !shell_.search_records.empty() && shell_.search_records.back().find(R"("done":true)") != std::string::npos;
  }));
  // Two records here: the first lists the match in a.md, and the last carries "done":true.
  ASSERT_EQ(shell_.search_records.size(), 2u);
  EXPECT_TRUE(shell_.search_records[0].starts_with(R"({"searchId":2,"matches":[{"path":")")) << shell_.search_records[0];

  // Cancelling a search that has already finished still resolves "null".
  EXPECT_EQ(send(message("cancel_search", {{"searchId", 2}})).resolved_json, "null");
}

TEST_F(AppShellTest, WatchFilesReplacesTheWatchedSetOnTheMainThread) {
  const Answer first = send(R"({"command":"watch_files","args":{"paths":["/n/a.md","/n/メモ.md"]}})");
  const Answer second = send(R"({"command":"watch_files","args":{"paths":[]}})");
  // The mixed list is rejected whole and never reaches watch_files_impl, so watched ends with two
  // entries, the second being empty.
  const Answer bad = send(R"({"command":"watch_files","args":{"paths":["/n/a.md",1]}})");
  EXPECT_EQ(first.resolved_json, "null");
  EXPECT_EQ(second.resolved_json, "null");
  EXPECT_EQ(bad.rejected_text, "invalid args `paths` for command `watch_files`: expected a list of strings");
  EXPECT_EQ(shell_.watched,
            (std::vector<std::vector<std::string>>{{"/n/a.md", "/n/メモ.md"}, std::vector<std::string>{}}));
}

TEST_F(AppShellTest, RefusedCallsShowNoDialogAndRunNoCommand) {
  const std::string path = folder_ / "never.md";
  // The cases are an unsupported dialog method, a confirm, a non-boolean directory option,
  // positional args, a wrongly cased command name and text that is not JSON.
  const std::string cases[] = {
      R"({"command":"plugin:dialog|message","args":{"message":"x"}})",
      R"({"command":"plugin:dialog|confirm","args":{}})",
      R"({"command":"plugin:dialog|open","args":{"options":{"directory":"yes"}}})",
      message("write_file", json::array({path, "x"})),
      message("Write_File", {{"path", path}, {"content", "x"}}),
      "not json",
  };
  for (const std::string& text : cases) {
    // Each case is answered once and synchronously with a non-empty reason, and the file is never
    // created.
    const Answer answer = send(text);  // refused at once, without the loop
    EXPECT_EQ(answer.calls, 1) << text;
    ASSERT_TRUE(answer.rejected_text.has_value()) << text;
    EXPECT_FALSE(answer.rejected_text->empty()) << text;
  }
  EXPECT_TRUE(shell_.dialogs.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace velora
