#include "host/installed_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

// Fontconfig keeps its loaded configuration until FcFini; without this the
// leak checker of the sanitized build would count those blocks as leaks in
// every test process that asked for fonts. A leak of our own still shows.
class FontconfigRelease : public ::testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};
[[maybe_unused]] ::testing::Environment* const kFontconfigRelease =
    ::testing::AddGlobalTestEnvironment(new FontconfigRelease);

// "Noto Sans CJK JP" is the Japanese face every set-up installs (make run
// and make test bring fonts-noto-cjk); the other names belong to no font.
constexpr const char* kInstalled = "Noto Sans CJK JP";

std::vector<std::string> installed(const std::vector<std::string>& families) {
  auto answer = installed_font_families(families);
  EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error());
  return answer.ok() ? answer.value() : std::vector<std::string>{};
}

TEST(InstalledFontFamilies, AnswersTheInstalledFamiliesInTheOrderAsked) {
  EXPECT_EQ(installed({"Velora Made-Up Gothic", kInstalled, "Zzz Nonexistent Mincho"}),
            std::vector<std::string>{kInstalled});
  EXPECT_EQ(installed({"Velora Made-Up Gothic"}), std::vector<std::string>{});
  EXPECT_EQ(installed({}), std::vector<std::string>{});
}

TEST(InstalledFontFamilies, MatchesAsTheWebViewDoesIgnoringCaseAndSpacesAndNothingElse) {
  const struct {
    const char* asked;
    bool installed;
  } cases[] = {
      {"noto sans cjk jp", true},
      {"NotoSansCJKJP", true},
      // A longer or shorter name is another family, even if fontconfig would
      // substitute the installed one when asked to match it.
      {"Noto Sans CJK", false},
      {"Noto Sans CJK JP Extra", false},
      {"", false},
      {"sans-serif", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installed({c.asked}).size(), c.installed ? 1u : 0u) << c.asked;
  }
  EXPECT_EQ(installed({"noto sans cjk jp"}), std::vector<std::string>{"noto sans cjk jp"});  // spelled as asked
}

}  // namespace
}  // namespace velora
