// The version is set once, in the project() call of CMakeLists.txt. The page
// is built by npm, which has a version of its own in package.json; this test
// fails as soon as the two tell different versions.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/app_identity.h"

namespace velora {
namespace {

TEST(ProductVersion, PageManifestCarriesTheProjectVersion) {
  std::ifstream manifest(VELORA_PACKAGE_JSON);
  ASSERT_TRUE(manifest.is_open()) << VELORA_PACKAGE_JSON;
  const auto page = nlohmann::json::parse(manifest, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(page.is_object() && page.contains("version")) << VELORA_PACKAGE_JSON << " has no version";
  EXPECT_EQ(page["version"], std::string(kProductVersion))
      << "package.json and the project() call of CMakeLists.txt disagree; the latter is the one to change";
}

}  // namespace
}  // namespace velora
