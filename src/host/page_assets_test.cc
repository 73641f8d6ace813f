/*
 * Drives the asset functions with a two-entry table that shares one small Brotli stream. Lookup
 * must accept only the exact recorded paths and the root aliases. Decompression must restore the
 * text exactly. Entries with a cut stream or a wrong recorded size must fail with the corruption
 * message that names their path.
 */
#include "host/page_assets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velora {
namespace {

// "<p>ページ</p>\n" (17 bytes) compressed with Brotli at quality 11.
constexpr std::array<unsigned char, 21> kPageBrotli = {11,  8,   128, 60,  112, 62,  227, 131, 154, 227, 131,
                                                       188, 227, 130, 184, 60,  47,  112, 62,  10,  3};
// 17 bytes: 3 for "<p>", 9 for the three kana at 3 UTF-8 bytes each, 4 for "</p>" and 1 for the
// newline.
const std::string kPageText = "<p>ページ</p>\n";

// Both entries record 17 bytes over the same stream, so either one decodes to kPageText; only
// their paths tell them apart.
constexpr CompressedAsset kTable[] = {
    {"/index.html", "text/html; charset=utf-8", 17, kPageBrotli},
    {"/assets/index-abc.js", "text/javascript; charset=utf-8", 17, kPageBrotli},
};

TEST(PageAssetsTest, ServesTheDocumentForTheRootAndExactPathsOnly) {
  const struct {
    const char* request;
    const char* found;  // nullptr: no entry
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/INDEX.HTML", nullptr},
      {"/missing.svg", nullptr},
      {"/assets/", nullptr},
      {"index.html", nullptr},
      {"/../index.html", nullptr},
  };
  for (const auto& c : cases) {
    const CompressedAsset* asset = find_asset(kTable, c.request);
    // A null expectation means the lookup must miss; otherwise it must hit the named entry.
    if (c.found == nullptr) {
      EXPECT_EQ(asset, nullptr) << c.request;
    } else {
      ASSERT_NE(asset, nullptr) << c.request;
      EXPECT_EQ(asset->path, c.found) << c.request;
    }
  }
}

TEST(PageAssetsTest, DecompressesToTheOriginalBytes) {
  const DecodedAsset decoded = decompress_asset(kTable[0]);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), kPageText);
}

TEST(PageAssetsTest, RefusesCorruptOrMisrecordedEntries) {
  // A local copy, so the span of its first 10 bytes stays valid for the whole test.
  const std::array<unsigned char, 21> truncated_source = kPageBrotli;
  // The cut stream cannot finish. A record of 16 gives the decoder too little room. A record of 18
  // leaves the 17 decoded bytes short of the size check.
  const CompressedAsset cases[] = {
      {"/short.html", "text/html", 17, std::span(truncated_source).first(10)},
      {"/wrong-size.html", "text/html", 16, kPageBrotli},
      {"/too-big.html", "text/html", 18, kPageBrotli},
  };
  for (const CompressedAsset& asset : cases) {
    const DecodedAsset decoded = decompress_asset(asset);
    EXPECT_FALSE(decoded.ok()) << asset.path;
    // Every failure here is reported as corruption, never as out of memory.
    EXPECT_EQ(decoded.error(), "corrupt compressed asset " + std::string(asset.path));
  }
}

TEST(PageAssetsTest, NamesTheContentTypeByExtension) {
  const struct {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-Dny7OX04.js", "text/javascript; charset=utf-8"},
      {"/assets/index-v5YTYBfE.css", "text/css; charset=utf-8"},
      {"/sample.svg", "image/svg+xml"},
      {"/Logo.PNG", "image/png"},
      {"/font.woff2", "font/woff2"},
      {"/data.json", "application/json"},
      {"/noextension", "application/octet-stream"},
      {"/archive.js.map", "application/octet-stream"},
  };
  // Upper-case "/Logo.PNG" still matches; ".js.map" shows that only the final suffix counts.
  for (const auto& c : cases) EXPECT_EQ(content_type_for_path(c.path), c.type) << c.path;
}

}  // namespace
}  // namespace velora
