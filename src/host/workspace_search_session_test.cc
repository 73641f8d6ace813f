/*
 * Tests argument parsing and the session's threading contract. A real file system and a fake main
 * loop are used, so records reach `page` only when the test runs the loop. Most tests start a
 * search, wait until the loop has queued records or a "done" record has arrived, and then check
 * which records the page got. The cancel and replace tests depend on many small batches being
 * queued before the main thread acts.
 */
#include "host/workspace_search_session.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/testing/fake_main_loop.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using nlohmann::json;
using testing::FakeMainLoop;
using testing::TempFolder;

// The regex and matchCase flags keep their defaults, which the parse test shows are both false.
SearchRequest request_for(std::uint64_t id, const std::string& root, const std::string& text) {
  SearchRequest request;
  request.search_id = id;
  request.root_path = root;
  request.query.text = text;
  return request;
}

// A session whose page is a list of the records it received, parsed.
class SessionTest : public ::testing::Test {
 protected:
  // One match per batch, so a search hands out many records.
  static SearchLimits small_batches() {
    SearchLimits limits;
    // With one match per batch, the 200-file trees below produce thousands of posts, so records
    // are surely queued when a cancel or replace arrives.
    limits.batch_matches = 1;
    return limits;
  }

  bool run_until_done(std::uint64_t search_id) {
    // Any record carrying "done" ends the wait: the success summary and the error record both have
    // it.
    return loop.run_until([&] {
      return std::any_of(page.begin(), page.end(),
                         [&](const json& record) { return record["searchId"] == search_id && record.contains("done"); });
    });
  }

  std::vector<std::uint64_t> ids_received() const {
    std::vector<std::uint64_t> ids;
    for (const json& record : page) ids.push_back(record["searchId"].get<std::uint64_t>());
    return ids;
  }

  // A tree with a match on every line of many files.
  std::string many_matches(int files) {
    const std::string root = folder.make_folder("big");
    std::string lines;
    // Every line holds "needle", so a plain "needle" search gives 50 matches per file. "needle 49"
    // matches only the last line, so it gives one match per file, 200 in all.
    for (int line = 0; line < 50; ++line) lines += "needle " + std::to_string(line) + "\n";
    for (int file = 0; file < files; ++file) folder.write("big/f" + std::to_string(file) + ".md", lines);
    return root;
  }

  TempFolder folder;
  FakeMainLoop loop;
  std::vector<json> page;
  // `session` is declared last, so it is destroyed first: its threads are joined while `loop`,
  // `page` and `folder` still exist.
  WorkspaceSearchSession session{system_file_system(), loop, [this](const std::string& text) {
                                   page.push_back(json::parse(text));
                                 },
                                 small_batches()};
};

TEST(SearchRequestTest, ReadsTheArgumentRecordOrSaysWhatIsWrong) {
  const auto good = parse_search_request(
      json::parse(R"({"rootPath":"/w","query":"Ärger","regex":true,"matchCase":true,"searchId":7})"));
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value().search_id, 7u);
  EXPECT_EQ(good.value().root_path, "/w");
  EXPECT_EQ(good.value().query.text, "Ärger");
  EXPECT_TRUE(good.value().query.regex);
  EXPECT_TRUE(good.value().query.match_case);

  const auto plain = parse_search_request(json::parse(R"({"rootPath":"/w","query":"a","searchId":1})"));
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain.value().query.regex);
  EXPECT_FALSE(plain.value().query.match_case);

  struct Case {
    const char* args;
    const char* refusal;
  };
  const Case cases[] = {
      {R"({"rootPath":"/w","query":"a"})", "`searchId`"},
      {R"({"rootPath":"/w","query":"a","searchId":-1})", "`searchId`"},
      {R"({"rootPath":"/w","query":"a","searchId":"1"})", "`searchId`"},
      {R"({"query":"a","searchId":1})", "`rootPath`"},
      {R"({"rootPath":"/w","query":3,"searchId":1})", "`query`"},
      {R"({"rootPath":"/w","query":"a","regex":"yes","searchId":1})", "`regex`"},
      {R"({"rootPath":"/w","query":"a","matchCase":1,"searchId":1})", "`matchCase`"},
  };
  for (const Case& c : cases) {
    const auto refused = parse_search_request(json::parse(c.args));
    ASSERT_FALSE(refused.ok()) << c.args;
    // Each refusal names both the command and the backquoted key that was wrong.
    EXPECT_NE(refused.error().find("search_workspace"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find(c.refusal), std::string::npos) << refused.error();
  }
  EXPECT_FALSE(parse_cancel_request(json::parse(R"({})")).ok());
  EXPECT_EQ(parse_cancel_request(json::parse(R"({"searchId":4})")).value(), 4u);
}

TEST_F(SessionTest, HandsTheBatchesAndTheEndToThePageOnTheMainLoop) {
  const std::string root = folder.make_folder("ws");
  folder.write("ws/a.md", "one needle\nnone\nNEEDLE again\n");
  // A .txt file is not in the listing, so its match must not appear.
  folder.write("ws/b.txt", "needle in a file the listing leaves out\n");

  ASSERT_EQ(session.start(request_for(3, root, "needle")).value(), 3u);
  // The fake loop runs no task until the test asks it to, so an empty page proves delivery goes
  // through the loop.
  EXPECT_TRUE(page.empty()) << "nothing reaches the page outside the main loop";
  ASSERT_TRUE(run_until_done(3));

  std::vector<std::pair<std::string, int>> found;
  for (const json& record : page) {
    EXPECT_EQ(record["searchId"], 3);
    for (const json& match : record.value("matches", json::array())) {
      found.emplace_back(match["path"].get<std::string>().substr(root.size() + 1), match["line"].get<int>());
    }
  }
  EXPECT_EQ(found, (std::vector<std::pair<std::string, int>>{{"a.md", 1}, {"a.md", 3}}));
  EXPECT_EQ(page.back()["matchCount"], 2);
  EXPECT_EQ(page.back()["cancelled"], false);
}

TEST_F(SessionTest, RefusesABadQueryAtOnceAndStartsNothing) {
  const std::string root = folder.make_folder("ws");
  folder.write("ws/a.md", "(\n");

  // Unbalanced "(" is only a problem as a regular expression. This run also leaves a finished
  // search behind before the refused one.
  ASSERT_TRUE(session.start(request_for(1, root, "(")).ok()) << "as literal text it is fine";
  ASSERT_TRUE(run_until_done(1));
  page.clear();

  SearchRequest regex = request_for(2, root, "(");
  regex.query.regex = true;
  const auto bad = session.start(regex);
  ASSERT_FALSE(bad.ok());
  // The refusal text is the compile error text itself, including its "io error: " prefix.
  EXPECT_EQ(bad.error().rfind("io error: invalid regular expression: ", 0), 0u) << bad.error();
  loop.run_pending();
  EXPECT_TRUE(page.empty());
}

TEST_F(SessionTest, AFolderThatCannotBeListedEndsTheSearchWithItsErrorText) {
  ASSERT_TRUE(session.start(request_for(5, folder / "missing", "a")).ok());
  ASSERT_TRUE(run_until_done(5));
  // A listing failure yields only the error record, with no summary before or after it.
  ASSERT_EQ(page.size(), 1u);
  EXPECT_FALSE(page[0]["error"].get<std::string>().empty());
}

TEST_F(SessionTest, NothingReachesThePageAfterTheCancelEvenWhatWasAlreadyPosted) {
  const std::string root = many_matches(200);
  ASSERT_TRUE(session.start(request_for(1, root, "needle")).ok());
  // At least three batches are queued but not yet run, so the cancel has to drop records that were
  // already posted.
  ASSERT_TRUE(loop.wait_until_queued(3)) << "batches are posted while the search runs";

  session.cancel(1);
  loop.run_pending();
  EXPECT_TRUE(page.empty());
}

TEST_F(SessionTest, ACancelOfAnotherSearchLeavesTheCurrentOneRunning) {
  const std::string root = folder.make_folder("ws");
  folder.write("ws/a.md", "needle\n");
  ASSERT_TRUE(session.start(request_for(2, root, "needle")).ok());
  // The current search is 2, so cancelling 1 is ignored and search 2 still reaches its end.
  session.cancel(1);
  ASSERT_TRUE(run_until_done(2));
  EXPECT_EQ(page.back()["matchCount"], 1);
}

TEST_F(SessionTest, ANewSearchReplacesTheRunningOne) {
  const std::string root = many_matches(200);
  ASSERT_TRUE(session.start(request_for(1, root, "needle")).ok());
  ASSERT_TRUE(loop.wait_until_queued(3));
  // The replacement is started while records of search 1 are still queued. Those records must
  // never reach the page.
  ASSERT_TRUE(session.start(request_for(2, root, "needle 49")).ok());
  ASSERT_TRUE(run_until_done(2));

  for (std::uint64_t id : ids_received()) EXPECT_EQ(id, 2u);
  // One "needle 49" line in each of the 200 files.
  EXPECT_EQ(page.back()["matchCount"], 200);
}

TEST_F(SessionTest, StoppingAllWaitsForTheSearchAndDeliversNothingMore) {
  const std::string root = many_matches(200);
  ASSERT_TRUE(session.start(request_for(1, root, "needle")).ok());
  ASSERT_TRUE(loop.wait_until_queued(2));
  // This call joins the thread, so running the loop afterwards executes every record the search
  // ever posted, and each must be dropped.
  session.stop_all();
  loop.run_pending();
  EXPECT_TRUE(page.empty());
}

}  // namespace
}  // namespace velora
