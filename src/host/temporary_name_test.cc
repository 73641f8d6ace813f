/*
 * Checks temporary_name.h against fixed tables. For side_file_name, it checks how the name is
 * trimmed to fit the length limit while the pid and counter stay whole. For temporary_name_owner,
 * it checks which names count as this program's temporary files. Every built name must also be
 * valid UTF-8, so no cut may split a character.
 */
#include "host/temporary_name.h"

#include <gtest/gtest.h>

#include <string>

#include "host/utf8_decode.h"

namespace velora {
namespace {

struct NameCase {
  const char* label;
  std::string name;
  SideFileKind kind;
  std::size_t max_length;
  std::string expected;
};

TEST(TemporaryNameTest, NameFitsTheLimitWithPidAndCounterWhole) {
  const std::string long_ascii(252, 'x');
  std::string japanese;
  for (int i = 0; i < 84; ++i) japanese += "\xE3\x81\x82";  // あ
  // The tail ".tmp.4242.0" is 11 bytes, plus 1 for the leading dot, so room is max_length - 12. At
  // 15, room is 3 and "a.md" becomes "a.m". At 255, 243 bytes are kept. At 8, room is 0. At 16,
  // room is 4, but byte 4 of the Japanese text is a continuation byte, so the cut steps back to 3
  // bytes, one whole character.
  const NameCase cases[] = {
      {"short name unchanged", "a.md", SideFileKind::Temporary, 255, ".a.md.tmp.4242.0"},
      {"backup", "a.md", SideFileKind::Backup, 255, ".a.md.bak.4242.0"},
      {"exactly at the limit", "a.md", SideFileKind::Temporary, 16, ".a.md.tmp.4242.0"},
      {"one byte over: the name is cut", "a.md", SideFileKind::Temporary, 15, ".a.m.tmp.4242.0"},
      {"a 255-byte name cut to fit", long_ascii + ".md", SideFileKind::Temporary, 255,
       "." + std::string(243, 'x') + ".tmp.4242.0"},
      // 243 bytes of room: 81 whole characters, none cut in half.
      {"cut at a character boundary", japanese + ".md", SideFileKind::Temporary, 255,
       "." + japanese.substr(0, 243) + ".tmp.4242.0"},
      {"cut inside a character steps back", japanese, SideFileKind::Temporary, 16,
       ".\xE3\x81\x82.tmp.4242.0"},
      {"no room for any of the name", "a.md", SideFileKind::Temporary, 8, "..tmp.4242.0"},
  };
  for (const NameCase& c : cases) {
    // The pid and counter are fixed at 4242 and 0, so every expected tail ends in "4242.0".
    const std::string name = side_file_name(c.name, c.kind, 4242, 0, c.max_length);
    EXPECT_EQ(name, c.expected) << c.label;
    EXPECT_TRUE(is_valid_utf8(name)) << c.label;
  }
}

TEST(TemporaryNameTest, OwnerOnlyForExactlyTheNamesThisProgramMakes) {
  // The name between the dots may be empty, but the leading dot must come before ".tmp.". The pid
  // is read between the last ".tmp." and the last dot, so "42.42" fails as a number. A pid of 0,
  // leading zeros, a sign, trailing letters and a counter past 2^64-1 are all refused.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {".a.md.tmp.4242.0", 4242},
      {".a.md.tmp.4242.18446744073709551615", 4242},
      {"..tmp.7.1", 7},
      {".a.tmp.1.md.tmp.99.3", 99},  // the last ".tmp." is the one that counts
      {".a.md.bak.4242.0", std::nullopt},
      {"a.md.tmp.4242.0", std::nullopt},
      {".tmp.4242.0", std::nullopt},
      {".a.md.tmp.04242.0", std::nullopt},
      {".a.md.tmp.4242.00", std::nullopt},
      {".a.md.tmp.0.0", std::nullopt},
      {".a.md.tmp.+4242.0", std::nullopt},
      {".a.md.tmp.4242.0x", std::nullopt},
      {".a.md.tmp.4242.", std::nullopt},
      {".a.md.tmp..0", std::nullopt},
      {".a.md.tmp.4242", std::nullopt},
      {".a.md.tmp.42.42.0", std::nullopt},
      {".a.md.tmp.4242.18446744073709551616", std::nullopt},  // beyond 64 bits
  };
  for (const auto& [name, owner] : cases) EXPECT_EQ(temporary_name_owner(name), owner) << name;
}

}  // namespace
}  // namespace velora
