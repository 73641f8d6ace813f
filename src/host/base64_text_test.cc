#include "host/base64_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velora {
namespace {

TEST(Base64TextTest, DecodesWellFormedText) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"},
      {"Zm9vYmE=", "fooba"},
      {"Zm9vYmFy", "foobar"},
      // Both letters beyond the alphanumerics, and bytes that are not text.
      {"+/8=", std::string("\xfb\xff", 2)},
      {"AAEC", std::string("\x00\x01\x02", 3)},
      {"iVBORw0KGgo=", "\x89PNG\r\n\x1a\n"},
  };
  for (const Case& c : cases) {
    const auto decoded = decode_base64(c.text);
    ASSERT_TRUE(decoded.has_value()) << c.text;
    EXPECT_EQ(*decoded, c.bytes) << c.text;
  }
}

TEST(Base64TextTest, DecodesEveryByteValue) {
  // Every byte value once, encoded by hand with the alphabet's arithmetic,
  // so each of the 64 letters appears in each of the four places.
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  bytes = bytes + bytes + bytes;  // 768 bytes: whole groups of three
  std::string text;
  for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned group = (b(0) << 16) | (b(1) << 8) | b(2);
    for (int shift = 18; shift >= 0; shift -= 6) text.push_back(alphabet[(group >> shift) & 63]);
  }
  const auto decoded = decode_base64(text);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, bytes);
}

TEST(Base64TextTest, RefusesTextThatIsNotWellFormed) {
  const char* const cases[] = {
      "Zg",         // length not a multiple of 4
      "Zg=",        // padding cut short
      "Zm9vY",      // a lone letter at the end
      "Z===",       // three padding characters
      "====",       // padding only
      "=Zm9",       // padding first
      "Zm=v",       // padding in the middle of a group
      "Zg==Zm9v",   // padding before the end
      "Zm9v\n",     // white space
      "Zm 9",       // a space inside
      "Zm-_",       // the URL-safe alphabet
      "Zh==",       // padding bits not zero: "f" is spelled "Zg=="
      "Zm9=",       // the same with one padding character
      "Zm9v\xc3\xa9" "AA",  // a letter outside ASCII
  };
  for (const char* text : cases) EXPECT_EQ(decode_base64(text), std::nullopt) << text;
  EXPECT_EQ(decode_base64(std::string_view("Zm\0v", 4)), std::nullopt);
}

}  // namespace
}  // namespace velora
