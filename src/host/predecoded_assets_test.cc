/*
 * Checks that PredecodedAssets hands each table entry out once with decompress_asset's own answer,
 * and refuses entries it does not own.
 */
#include "host/predecoded_assets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velora {
namespace {

// "<p>ページ</p>\n" (17 bytes) compressed with Brotli at quality 11.
constexpr std::array<unsigned char, 21> kPageBrotli = {11,  8,   128, 60,  112, 62,  227, 131, 154, 227, 131,
                                                       188, 227, 130, 184, 60,  47,  112, 62,  10,  3};

// The second entry gives a size of 99 for the same data, so its decoding fails and the error is
// compared with decompress_asset's.
constexpr CompressedAsset kTable[] = {
    {"/index.html", "text/html; charset=utf-8", 17, kPageBrotli},
    {"/broken.js", "text/javascript; charset=utf-8", 99, kPageBrotli},
};

TEST(PredecodedAssetsTest, HandsOutEachEntryOnceWithTheDecodersAnswer) {
  PredecodedAssets assets(kTable);
  const auto page = assets.take(kTable[0]);
  ASSERT_TRUE(page.has_value());
  ASSERT_TRUE(page->ok());
  EXPECT_EQ(page->value(), "<p>ページ</p>\n");
  EXPECT_FALSE(assets.take(kTable[0]).has_value()) << "a second request decodes on its own";

  // A wrong size is reported as the decoder reports it.
  const auto broken = assets.take(kTable[1]);
  ASSERT_TRUE(broken.has_value());
  ASSERT_FALSE(broken->ok());
  EXPECT_EQ(broken->error(), decompress_asset(kTable[1]).error());

  // Equal contents at another address are not an entry of the table.
  const CompressedAsset elsewhere = kTable[0];
  EXPECT_FALSE(assets.take(elsewhere).has_value()) << "an entry of another table";
}

TEST(PredecodedAssetsTest, AnEmptyTableAndAnUntouchedOneEndCleanly) {
  PredecodedAssets empty(std::span<const CompressedAsset>{});
  EXPECT_FALSE(empty.take(kTable[0]).has_value());
  // Never taken: its destructor must still wait for the decoding thread.
  PredecodedAssets untouched(kTable);
}

}  // namespace
}  // namespace velora
