/*
 * Each text in the table must become its expected literal, json_string_size must equal that
 * literal's length, and a JSON parser must read the literal back unchanged.
 */
#include "host/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace velora {
namespace {

TEST(JsonTextTest, EscapesWhatJsonRequiresAndNothingElse) {
  // The quote sixteen bytes into the long case lies past two clean eight-byte words, so the
  // word-at-a-time skip must stop on it.
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"\"quoted\" \\ back", R"("\"quoted\" \\ back")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x1F", 3), R"("\u0000\u0001\u001f")"},
      {"/ \x7F \xE6\x97\xA5 \xE2\x80\xA8", "\"/ \x7F \xE6\x97\xA5 \xE2\x80\xA8\""},
      {"0123456789abcdef\"0123456789abcdef", R"("0123456789abcdef\"0123456789abcdef")"},
      {"</script><script>alert(1)</script>", R"("</script><script>alert(1)</script>")"},
  };
  for (const auto& [text, literal] : cases) {
    EXPECT_EQ(json_string(text), literal);
    EXPECT_EQ(json_string_size(text), literal.size());
    EXPECT_EQ(nlohmann::json::parse(literal).get<std::string>(), text);  // round trip
  }
}

}  // namespace
}  // namespace velora
