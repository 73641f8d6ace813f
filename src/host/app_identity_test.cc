// The window draws the page's start frame before the page can (see
// kStartFrame); its colours and heights are the light palette's in
// tokens.css, and this test fails as soon as the two drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "host/app_identity.h"

namespace velora {
namespace {

// The value of `name` in the style sheet's first block (:root, the light
// palette), or "" when it has none.
std::string light_token(const std::string& sheet, const std::string& name) {
  const std::string root = sheet.substr(0, sheet.find('}'));
  std::smatch match;
  if (!std::regex_search(root, match, std::regex(name + R"(:\s*([^;]+);)"))) return "";
  return match[1];
}

TEST(StartFrame, CopiesTheLightPaletteOfThePage) {
  std::ifstream file(VELORA_TOKENS_CSS);
  ASSERT_TRUE(file.is_open()) << VELORA_TOKENS_CSS;
  std::stringstream sheet;
  sheet << file.rdbuf();
  const StartFrame& frame = kStartFrame;
  EXPECT_EQ(light_token(sheet.str(), "--bg-primary"), frame.background);
  EXPECT_EQ(light_token(sheet.str(), "--bg-chrome"), frame.chrome);
  EXPECT_EQ(light_token(sheet.str(), "--border"), frame.border);
  EXPECT_EQ(light_token(sheet.str(), "--toolbar-h"), std::to_string(frame.toolbar_height) + "px");
  EXPECT_EQ(light_token(sheet.str(), "--statusbar-h"), std::to_string(frame.statusbar_height) + "px");
}

}  // namespace
}  // namespace velora
