/*
 * Checks that frame tokens are 32 lowercase hex digits and all differ across 64 draws, and that
 * frame_token_matches accepts only an identical string. It also checks that the seal script embeds
 * the token, the handler names and the origin as JSON string literals.
 */
#include "host/top_frame_seal.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace velora {
namespace {

TEST(TopFrameSealTest, TokensAreFreshHexadecimalSecrets) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string token = new_frame_token();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(TopFrameSealTest, OnlyTheExactTokenMatches) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(frame_token_matches(token, token));
  for (const std::string& given : {std::string(), token.substr(0, 31), token + "0", std::string(32, '0'),
                                  std::string("0123456789abcdef0123456789abcdeF")}) {
    EXPECT_FALSE(frame_token_matches(given, token)) << given;
  }
}

TEST(TopFrameSealTest, TheScriptCarriesTheTokenAndHandlerNamesAsStringLiterals) {
  // The quote in the second name must come out escaped, so it cannot end the array literal early.
  constexpr std::array<std::string_view, 2> kHandlers = {"velora", "odd\"name"};
  const std::string script = top_frame_seal_script("feedc0de", kHandlers);
  EXPECT_NE(script.find(R"(const token = "feedc0de";)"), std::string::npos) << script;
  EXPECT_NE(script.find(R"(["velora","odd\"name"])"), std::string::npos) << script;
  EXPECT_NE(script.find(R"(location.origin !== "velora://app")"), std::string::npos) << script;
}

}  // namespace
}  // namespace velora
