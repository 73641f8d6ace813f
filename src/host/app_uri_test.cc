/*
 * Table-driven checks of is_app_uri and uri_scheme against URIs that are accepted or refused.
 */
#include "host/app_uri.h"

#include <gtest/gtest.h>

namespace velora {
namespace {

// The scheme may be any case, but the host is compared exactly ("APP" fails). An empty authority,
// missing slashes, lookalike hosts and lookalike schemes are all refused.
TEST(AppUriTest, OnlyTheAppHostOfTheAppSchemeIsTheApp) {
  const struct {
    const char* uri;
    bool app;
  } cases[] = {
      {"velora://app/", true},
      {"velora://app", true},
      {"velora://app/index.html?x=1#top", true},
      {"VELORA://app/assets/index.js", true},
      {"velora://app?x", true},
      {"velora://elsewhere.example/index.html", false},
      {"velora://app.example/", false},
      {"velora://APP/", false},
      {"velora://app:8080/", false},
      {"velora://user@app/", false},
      {"velora:///app/", false},
      {"velora:app/", false},
      {"velora://", false},
      {"velora-evil://app/", false},
      {"https://app/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_uri(c.uri), c.app) << c.uri;
}

// A scheme must start with a letter and hold no space; failing either gives the empty text rather
// than a partial scheme.
TEST(AppUriTest, ReadsTheSchemeOfWellFormedUrisOnly) {
  const struct {
    const char* uri;
    const char* scheme;
  } cases[] = {
      {"HTTPS://x", "https"}, {"velora://app/", "velora"}, {"mailto:a@b", "mailto"}, {"a+b.c-d:x", "a+b.c-d"},
      {"/no/scheme", ""},     {":x", ""},                  {"1http://x", ""},        {"ht tp://x", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(uri_scheme(c.uri), c.scheme) << c.uri;
}

}  // namespace
}  // namespace velora
