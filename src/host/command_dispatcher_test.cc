/*
 * Tests CommandDispatcher with a real CommandRouter on the system file system and a temporary
 * folder. A FakeMainLoop delivers posted answers only when the test runs it. WriteGate uses the
 * BeforeRun hook to hold one chosen write on its worker, which shows that calls on the same path
 * queue behind it while others go ahead. The last test checks the lane name serial_key gives each
 * kind of command.
 */
#include "host/command_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/file_system.h"
#include "host/testing/fake_main_loop.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using nlohmann::json;
using testing::FakeMainLoop;
using testing::TempFolder;

HostCall write_call(const std::string& path, const std::string& content) {
  return {"write_file", {{"path", path}, {"content", content}}};
}

// Holds, on its worker, every write whose content is `held` until released,
// and records which writes have started.
class WriteGate {
 public:
  explicit WriteGate(std::string held) : held_(std::move(held)) {}

  // Runs on each worker thread. It records the content under the mutex, wakes any waiter, and
  // blocks only the call whose content equals held_ until release(). A call without content
  // records an empty string.
  CommandDispatcher::BeforeRun hook() {
    return [this](const HostCall& call) {
      const std::string content = call.args.value("content", "");
      std::unique_lock lock(mutex_);
      started_.push_back(content);
      changed_.notify_all();
      if (content == held_) changed_.wait(lock, [&] { return released_; });
    };
  }

  // Returns false after 20 seconds, so the test fails rather than hangs if the write never starts.
  bool wait_until_started(const std::string& content) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return has_started(content); });
  }
  bool started(const std::string& content) {
    const std::lock_guard lock(mutex_);
    return has_started(content);
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  bool has_started(const std::string& content) const {
    return std::find(started_.begin(), started_.end(), content) != started_.end();
  }

  std::string held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> started_;
  bool released_ = false;
};

class CommandDispatcherTest : public ::testing::Test {
 protected:
  std::atomic<bool> taken_{false};
  // The arguments hold only the program name, so this router has no startup file.
  CommandRouter router_{ProcessArguments{{"velora-md"}}, system_file_system(), taken_};
  FakeMainLoop loop_;
  TempFolder folder_;
};

TEST_F(CommandDispatcherTest, AnswersOnlyThroughTheMainLoopOnItsThread) {
  const std::string path = folder_.write("note.md", "本文\r\n");
  CommandDispatcher dispatcher(router_, loop_);
  std::optional<AnswerResult> answer;
  std::thread::id answered_on;
  dispatcher.submit({"read_file", {{"path", path}}}, [&](AnswerResult result) {
    answer = std::move(result);
    answered_on = std::this_thread::get_id();
  });
  ASSERT_TRUE(loop_.wait_until_queued(1));
  EXPECT_FALSE(answer.has_value());  // the worker finished, but only the loop delivers

  ASSERT_TRUE(loop_.run_until([&] { return answer.has_value(); }));
  EXPECT_EQ(answered_on, std::this_thread::get_id());
  EXPECT_TRUE(answer->ok());
  const std::string json = joined_json(std::move(answer->value()));
  // The CRLF line ending comes back as \n in content, with eol reported as crlf. Only the start of
  // the record is checked.
  EXPECT_TRUE(json.starts_with(R"({"content":"本文\n","encoding":"utf-8","eol":"crlf",)")) << json;
}

TEST_F(CommandDispatcherTest, WritesToOneFileRunInTurnWhileOtherFilesGoAhead) {
  const std::string shared = folder_ / "shared.md";
  const std::string other = folder_ / "other.md";
  WriteGate gate("first");
  CommandDispatcher dispatcher(router_, loop_, gate.hook());
  std::vector<std::string> answered;
  const auto record = [&](std::string name) {
    return [&answered, name](AnswerResult result) { answered.push_back(name + (result.ok() ? "" : " failed")); };
  };

  // The first write must be started and held before the others are submitted, or the order in its
  // lane would not be fixed.
  dispatcher.submit(write_call(shared, "first"), record("first"));
  ASSERT_TRUE(gate.wait_until_started("first"));
  // second and read name the held write's path, so they wait in its lane. other has its own path
  // and runs at once.
  dispatcher.submit(write_call(shared, "second"), record("second"));
  dispatcher.submit({"read_file", {{"path", shared}}}, record("read"));
  dispatcher.submit(write_call(other, "other"), record("other"));

  // Another file's write finishes while the first write is held...
  ASSERT_TRUE(loop_.run_until([&] { return !answered.empty(); }));
  EXPECT_EQ(answered, std::vector<std::string>{"other"});
  // ...but nothing behind it on the same file has started.
  EXPECT_FALSE(gate.started("second"));

  gate.release();
  ASSERT_TRUE(loop_.run_until([&] { return answered.size() == 4; }));
  // The lane order shows in the answers and in the file: second ran after first, so its content is
  // what stays.
  EXPECT_EQ(answered, (std::vector<std::string>{"other", "first", "second", "read"}));
  EXPECT_EQ(testing::read_bytes(shared), "second");
}

TEST_F(CommandDispatcherTest, AnswersArrivingAfterTheDispatcherHasGoneAreDropped) {
  const std::string path = folder_.write("note.md", "x");
  bool answered = false;
  {
    CommandDispatcher dispatcher(router_, loop_);
    dispatcher.submit({"read_file", {{"path", path}}}, [&](AnswerResult) { answered = true; });
    // The answer is already posted when the dispatcher is destroyed; running the loop afterward
    // must find no completion.
    ASSERT_TRUE(loop_.wait_until_queued(1));
  }
  loop_.run_pending();
  EXPECT_FALSE(answered);
}

TEST_F(CommandDispatcherTest, TheStartupFileIsHandedOutOnceAmongConcurrentCalls) {
  const std::string file = folder_.write("start.md", "");
  CommandRouter router(ProcessArguments{{"velora-md", file}}, system_file_system(), taken_);
  CommandDispatcher dispatcher(router, loop_);
  std::vector<std::string> answers;
  // take_startup_open_path has no lane, so the eight calls may run on eight workers at once.
  // Exactly one must get the path as a JSON string and the other seven null.
  for (int call = 0; call < 8; ++call) {
    dispatcher.submit({"take_startup_open_path", json::object()},
                      [&](AnswerResult result) { answers.push_back(result.value().json); });
  }
  ASSERT_TRUE(loop_.run_until([&] { return answers.size() == 8; }));
  EXPECT_EQ(std::count(answers.begin(), answers.end(), json(file).dump()), 1);
  EXPECT_EQ(std::count(answers.begin(), answers.end(), "null"), 7);
}

// save_file, write_state and remove_state get lanes like reads and writes, while file_stamp and
// list_workspace run freely. A path that is missing or not a string gives no lane.
TEST(SerialKeyTest, FileCommandsQueueByTheirPathAndTheRestRunFreely) {
  const struct {
    HostCall call;
    const char* key;
  } cases[] = {
      {{"write_file", {{"path", "/a/メモ.md"}, {"content", "x"}}}, "/a/メモ.md"},
      {{"read_file", {{"path", "/a/メモ.md"}}}, "/a/メモ.md"},
      {{"read_file", {{"path", 42}}}, ""},
      {{"write_file", json::object()}, ""},
      {{"list_workspace", {{"rootPath", "/a"}}}, ""},
      {{"take_startup_open_path", json::object()}, ""},
      {{"save_file", {{"path", "/a/メモ.md"}, {"content", "x"}}}, "/a/メモ.md"},
      {{"write_state", {{"name", "session.json"}, {"content", "{}"}}}, "state:session.json"},
      {{"remove_state", {{"name", "recovery/t1.json"}}}, "state:recovery/t1.json"},
      {{"file_stamp", {{"path", "/a/メモ.md"}}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(serial_key(c.call), c.key) << c.call.command << " " << c.call.args.dump();
}

}  // namespace
}  // namespace velora
