#include "host/command_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace velora {
namespace {

TEST(CommandAnswerTest, AnAnswerLedByATextJoinsToTheRecordWithTheTextInPlace) {
  struct Case {
    std::string member;
    std::string text;
    std::string others;
    std::string joined;
  };
  const Case cases[] = {
      {"content", "a\nb", "}", R"({"content":"a\nb"})"},
      {"content", "", R"(,"eol":"lf"})", R"({"content":"","eol":"lf"})"},
      // Quotes, a control character, a NUL and text beyond Latin-1 escaped as
      // the JSON writer escapes them anywhere else.
      {"content", std::string("\"日本\"\x01\0z", 11), R"(,"n":1})", "{\"content\":\"\\\"日本\\\"\\u0001\\u0000z\",\"n\":1}"},
      {"the \"name\"", "x", "}", R"({"the \"name\"":"x"})"},
  };
  for (const auto& c : cases) {
    const CommandAnswer answer = answer_led_by_text(c.member, c.text, c.others);
    ASSERT_TRUE(answer.long_text.has_value());
    EXPECT_EQ(answer.long_text->member, c.member);
    EXPECT_EQ(answer.long_text->text, c.text);
    // Without the text, the record still parses: null holds its place.
    const auto record = nlohmann::json::parse(answer.json);
    EXPECT_TRUE(record.at(c.member).is_null()) << answer.json;
    EXPECT_EQ(record.begin().key(), c.member);
    EXPECT_EQ(joined_json(answer), c.joined);
  }
}

TEST(CommandAnswerTest, AnAnswerWithoutALongTextIsItsJson) {
  EXPECT_EQ(joined_json({"[1,2]", std::nullopt}), "[1,2]");
  EXPECT_EQ(joined_json({"null", std::nullopt}), "null");
}

}  // namespace
}  // namespace velora
