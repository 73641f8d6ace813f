/*
 * Checks save_pasted_image and pasted_image_stem against the real disk. Each test writes a
 * document into a fresh TempFolder and pastes through paste_into with the fixed stem. It then
 * looks at the answered relative address, the bytes and permission bits on disk, and what else the
 * assets folder holds. Refusals are table-driven, each case in its own folder so a leftover
 * "assets" would show. ReplacingFileSystem wraps the system file system to put a foreign file in
 * place of the claimed name mid-write, and the time-zone test changes TZ only around the one call
 * it checks.
 */
#include "host/pasted_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "host/base64_text.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::permission_bits;
using testing::read_bytes;
using testing::TempFolder;

// A whole 1×1 PNG as the page sends it, and its bytes.
const std::string kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==";
// Decoded once when the test binary loads; the dereference takes for granted that kPngBase64
// decodes.
const std::string kPng = *decode_base64(kPngBase64);

// A fixed stem, so every expected file name is known without reading the clock.
constexpr const char* kStem = "2026-12-16-001503";

// Leaves max_bytes at its default; tests that need another limit set it on the returned value.
PastedImage paste_into(const std::string& document_path, std::string base64 = kPngBase64) {
  return PastedImage{document_path, std::move(base64), kStem};
}

TEST(PastedImageTest, WritesThePictureIntoANewAssetsFolder) {
  TempFolder folder;
  const std::string document = folder.write("notes/day.md", "# day\n");

  const auto saved = save_pasted_image(system_file_system(), paste_into(document));

  ASSERT_TRUE(saved.ok()) << saved.error().text();
  EXPECT_EQ(saved.value(), "assets/2026-12-16-001503.png");
  EXPECT_EQ(read_bytes(folder / "notes/assets/2026-12-16-001503.png"), kPng);
  // 0755, less whatever the umask takes away from others.
  EXPECT_EQ(permission_bits(folder / "notes/assets") & ~0755u, 0u);
  // The owner keeps read, write and search on the folder whatever the umask.
  EXPECT_EQ(permission_bits(folder / "notes/assets") & 0700u, 0700u);
  // The picture itself is expected at exactly 0644.
  EXPECT_EQ(permission_bits(folder / "notes/assets/2026-12-16-001503.png"), 0644u);
  // Nothing else is left beside it: no temporary, no claimed empty file.
  EXPECT_EQ(folder.names("notes/assets"), std::vector<std::string>{"2026-12-16-001503.png"});
}

TEST(PastedImageTest, PicksTheFirstFreeNameAndLeavesTakenOnesAlone) {
  TempFolder folder;
  const std::string document = folder.write("day.md", "");
  folder.write("assets/2026-12-16-001503.png", "first");
  folder.write("assets/2026-12-16-001503-2.png", "second");
  // Taken names are skipped whatever they are: here the first three, so the paste lands on -4.
  folder.make_folder("assets/2026-12-16-001503-3.png");  // a folder takes the name too

  const auto saved = save_pasted_image(system_file_system(), paste_into(document));

  ASSERT_TRUE(saved.ok()) << saved.error().text();
  EXPECT_EQ(saved.value(), "assets/2026-12-16-001503-4.png");
  EXPECT_EQ(read_bytes(folder / "assets/2026-12-16-001503.png"), "first");
  EXPECT_EQ(read_bytes(folder / "assets/2026-12-16-001503-2.png"), "second");
  EXPECT_EQ(read_bytes(folder / "assets/2026-12-16-001503-4.png"), kPng);

  // A second paste in the same second takes the next name.
  const auto again = save_pasted_image(system_file_system(), paste_into(document));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value(), "assets/2026-12-16-001503-5.png");
}

TEST(PastedImageTest, ADanglingLinkTakesTheNameAndIsNotFollowed) {
  TempFolder folder;
  const std::string document = folder.write("day.md", "");
  folder.make_folder("assets");
  // The link points at a file that does not exist, yet it counts as taken; elsewhere.png must not
  // appear afterwards, so the write did not go through the link.
  std::filesystem::create_symlink(folder / "elsewhere.png", folder / "assets/2026-12-16-001503.png");

  const auto saved = save_pasted_image(system_file_system(), paste_into(document));

  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value(), "assets/2026-12-16-001503-2.png");
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.png"));
}

TEST(PastedImageTest, RefusesWhatIsNotAPngWithinTheLimit) {
  struct Case {
    const char* what;
    std::string base64;
    std::size_t max_bytes;
    std::string error;
  };
  // The limit in the message is max_bytes in whole MB rounded down, so 69 and 1024 both show as 0
  // MB. The 4000 base64 characters stand for 3000 bytes, which is already over 1024 before any
  // decoding.
  const Case cases[] = {
      {"not base64", "iVBORw0KGgo*", kMaxPastedImageBytes, "io error: pasted picture is not valid base64"},
      {"broken padding", "iVBORw0KGgo", kMaxPastedImageBytes, "io error: pasted picture is not valid base64"},
      {"a JPEG", "/9j/4AAQSkZJRgABAQ==", kMaxPastedImageBytes, "io error: pasted picture is not a PNG file"},
      {"a signature cut short", "iVBORw0KGg==", kMaxPastedImageBytes, "io error: pasted picture is not a PNG file"},
      {"nothing", "", kMaxPastedImageBytes, "io error: pasted picture is not a PNG file"},
      {"over the limit", kPngBase64, 69, "io error: pasted picture is larger than 0 MB"},
      {"far over the limit, refused before decoding", std::string(4000, 'A'), 1024,
       "io error: pasted picture is larger than 0 MB"},
  };
  for (const Case& c : cases) {
    // A fresh folder per case, so the check below sees only what this case left.
    TempFolder folder;
    const std::string document = folder.write("day.md", "");
    PastedImage image = paste_into(document, c.base64);
    image.max_bytes = c.max_bytes;

    const auto saved = save_pasted_image(system_file_system(), image);

    ASSERT_FALSE(saved.ok()) << c.what;
    EXPECT_EQ(saved.error().text(), c.error) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "assets")) << c.what << ": nothing is made for a refused picture";
  }
}

TEST(PastedImageTest, TheDefaultLimitIsFiftyMegabytes) {
  TempFolder folder;
  const std::string document = folder.write("day.md", "");
  // Worked numbers: (52428800 + 3) / 3 = 17476267 groups of four characters, 69905068 characters
  // that stand for 52428801 bytes, one over the limit.
  const std::string over((kMaxPastedImageBytes + 3) / 3 * 4, 'A');
  const auto saved = save_pasted_image(system_file_system(), paste_into(document, over));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().text(), "io error: pasted picture is larger than 50 MB");
}

TEST(PastedImageTest, WritesOnlyIntoTheDocumentsFolderTree) {
  TempFolder folder;
  const std::string outside = folder.make_folder("outside");
  const std::string inside = folder.make_folder("docs/pictures");
  const std::string document = folder.write("docs/day.md", "");

  // A link out of the document's folder is refused with the link's own path in the text, and
  // nothing lands where it points.
  std::filesystem::create_directory_symlink(outside, folder / "docs/assets");
  const auto leading_out = save_pasted_image(system_file_system(), paste_into(document));
  ASSERT_FALSE(leading_out.ok());
  EXPECT_EQ(leading_out.error().text(),
            "io error: assets folder leads outside the document's folder: " + folder.path() + "/docs/assets");
  EXPECT_TRUE(folder.names("outside").empty());

  // A link that stays inside the document's folder is followed.
  std::filesystem::remove(folder / "docs/assets");
  std::filesystem::create_directory_symlink(inside, folder / "docs/assets");
  const auto inside_link = save_pasted_image(system_file_system(), paste_into(document));
  ASSERT_TRUE(inside_link.ok());
  // Through the inside link, the picture lands in docs/pictures.
  EXPECT_EQ(read_bytes(inside + "/2026-12-16-001503.png"), kPng);
}

TEST(PastedImageTest, RefusesDocumentPathsItCannotPlace) {
  TempFolder folder;
  folder.write("assets", "a file, not a folder");
  struct Case {
    std::string document;
    std::string error;
  };
  const Case cases[] = {
      {"day.md", "io error: document path is not absolute: day.md"},
      {"", "io error: document path is not absolute: "},
      {folder / "missing/day.md", "path not found: " + folder.path() + "/missing"},
      {folder / "day.md", "io error: assets is not a folder: " + folder.path() + "/assets"},
  };
  for (const Case& c : cases) {
    const auto saved = save_pasted_image(system_file_system(), paste_into(c.document));
    ASSERT_FALSE(saved.ok()) << c.document;
    EXPECT_EQ(saved.error().text(), c.error) << c.document;
  }
  // The refused pastes must leave the file named assets as it was.
  EXPECT_EQ(read_bytes(folder / "assets"), "a file, not a folder");
}

// The real disk, where another program puts its own file in place of the
// claimed empty one while the picture is being written.
class ReplacingFileSystem : public SystemFileSystem {
 public:
  // Before every open for writing, deletes whatever is at `claimed` and writes "theirs" there,
  // then opens as the real disk does.
  int open_for_write(const std::string& path, FileHandle* handle) override {
    std::filesystem::remove(claimed);
    std::ofstream(claimed, std::ios::binary) << "theirs";
    return SystemFileSystem::open_for_write(path, handle);
  }
  std::string claimed;
};

TEST(PastedImageTest, NeverReplacesAFileThatTookTheClaimedNameMeanwhile) {
  TempFolder folder;
  const std::string document = folder.write("day.md", "");
  ReplacingFileSystem fs;
  fs.claimed = folder / "assets/2026-12-16-001503.png";

  const auto saved = save_pasted_image(fs, paste_into(document));

  // The save must fail rather than overwrite; the single name left shows that no temporary stayed
  // behind either.
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(read_bytes(fs.claimed), "theirs");
  EXPECT_EQ(folder.names("assets"), std::vector<std::string>{"2026-12-16-001503.png"});
}

TEST(PastedImageTest, NamesThePictureByTheLocalTime) {
  // TZ is saved, changed and restored around the one call, with tzset after each change so local
  // time follows it. Restoring before the check means a failure cannot leave Tokyo set for later
  // tests.
  const char* saved_zone = std::getenv("TZ");
  const std::string previous = saved_zone ? saved_zone : "";
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  // 2026-12-15 15:15:03 UTC is 2026-12-16 00:15:03 in Tokyo.
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} + std::chrono::hours{15} +
                    std::chrono::minutes{15} + std::chrono::seconds{3};
  const std::string stem = pasted_image_stem(std::chrono::system_clock::time_point(when));
  if (saved_zone) ::setenv("TZ", previous.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(stem, "2026-12-16-001503");
}

}  // namespace
}  // namespace velora
