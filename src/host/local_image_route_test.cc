/*
 * Tests the local-image route in three layers: turning a request path into a file path, telling
 * picture kinds by their leading bytes, and reading real files from a temporary folder through the
 * system file system. The file cases cover names, contents, a symbolic link, a FIFO, a folder and
 * missing paths, and each served answer is compared with the bytes on disk. A last test pins the
 * size cap to the exact byte.
 */
#include "host/local_image_route.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "host/testing/temp_folder.h"

namespace velora {
namespace {

// Sized by hand because the header holds NUL bytes that a C-string constructor would stop at: 8
// signature bytes, 4 length bytes and the IHDR tag make 16.
const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
// Also sized by hand, since the bytes after the marker include a NUL.
const std::string kJpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
// A byte-order mark and an XML declaration come before the svg element, so sniffing must skip the
// mark and accept other markup first.
const std::string kSvg = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>";

// An encoded "%2F" becomes a real slash, and "%25" a plain percent sign. A bare "/local-image/"
// decodes to "/" and is refused; so are a cut-off or non-hex escape and an encoded NUL. Paths
// without the exact prefix at their start, including one lacking its trailing slash, are not the
// route's at all.
TEST(LocalImageRouteTest, DecodesTheFilePathOfARequest) {
  const struct {
    const char* request;
    std::optional<std::string> file;
  } cases[] = {
      {"/local-image/home/a/pic.png", "/home/a/pic.png"},
      {"/local-image/home/a/%E7%94%BB%E5%83%8F%20x.png", "/home/a/画像 x.png"},
      {"/local-image/home/a%2Fb.png", "/home/a/b.png"},
      {"/local-image/home/a/100%25.png", "/home/a/100%.png"},
      {"/local-image/", std::nullopt},
      {"/local-image/a%2", std::nullopt},
      {"/local-image/a%zz.png", std::nullopt},
      {"/local-image/a%00.png", std::nullopt},
      {"/local-image", std::nullopt},
      {"/index.html", std::nullopt},
      {"/assets/local-image/a.png", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(local_image_file(c.request), c.file) << c.request;
}

// Only the leading bytes decide: an ISO media file of another brand, a RIFF file that is WAVE,
// HTML, text whose first non-blank byte is not "<" though it holds "<svg" later, and the empty
// head all give "".
TEST(LocalImageRouteTest, TellsPicturesByTheirFirstBytes) {
  const struct {
    std::string head;
    std::string_view type;
  } cases[] = {
      {kPng, "image/png"},
      {kJpeg, "image/jpeg"},
      {"GIF89a\x01\0", "image/gif"},
      {"GIF87a", "image/gif"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("\0\0\0\x1C" "ftypavif\0\0\0\0", 16), "image/avif"},
      {std::string("\0\0\0\x1C" "ftypavis\0\0\0\0", 16), "image/avif"},
      {kSvg, "image/svg+xml"},
      {"  <!-- drawn by hand -->\n<svg width=\"1\"></svg>", "image/svg+xml"},
      {std::string("\0\0\0\x1C" "ftypmp42", 12), ""},
      {"RIFF\x10\0\0\0WAVE", ""},
      {"<html><body>not a picture</body></html>", ""},
      {"text <svg> later", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sniff_image_type(c.head), c.type) << c.head;
}

// The name and the content are judged separately: misnamed.png is served as JPEG because its bytes
// decide the type, while secret.txt holds PNG bytes yet is refused by its name. empty.gif has the
// right name but nothing to sniff. The link is followed to a.png, the FIFO is refused by its type,
// and a path through a missing folder is NotFound like a missing file.
TEST(LocalImageRouteTest, ServesPicturesOnly) {
  testing::TempFolder folder;
  folder.write("a.png", kPng);
  folder.write("upper.JPG", kJpeg);
  folder.write("drawing.svg", kSvg);
  folder.write("misnamed.png", kJpeg);  // a picture all the same
  folder.write("notes.png", "just text");
  folder.write("secret.txt", kPng);  // a picture's bytes, but not its name
  folder.write("empty.gif", "");
  folder.make_folder("folder.png");
  ::symlink((folder / "a.png").c_str(), (folder / "link.png").c_str());
  ::mkfifo((folder / "pipe.png").c_str(), 0600);
  const struct {
    const char* name;
    LocalImageStatus status;
    const char* type;
  } cases[] = {
      {"a.png", LocalImageStatus::Served, "image/png"},
      {"upper.JPG", LocalImageStatus::Served, "image/jpeg"},
      {"drawing.svg", LocalImageStatus::Served, "image/svg+xml"},
      {"misnamed.png", LocalImageStatus::Served, "image/jpeg"},
      {"link.png", LocalImageStatus::Served, "image/png"},
      {"notes.png", LocalImageStatus::Refused, ""},
      {"secret.txt", LocalImageStatus::Refused, ""},
      {"empty.gif", LocalImageStatus::Refused, ""},
      {"pipe.png", LocalImageStatus::Refused, ""},
      {"folder.png", LocalImageStatus::NotFound, ""},
      {"missing.png", LocalImageStatus::NotFound, ""},
      {"missing/inside.png", LocalImageStatus::NotFound, ""},
  };
  for (const auto& c : cases) {
    const LocalImage image = read_local_image(system_file_system(), folder / c.name);
    EXPECT_EQ(image.status, c.status) << c.name << ": " << image.reason;
    EXPECT_EQ(image.content_type, c.type) << c.name;
    if (c.status == LocalImageStatus::Served) {
      // A served answer must carry the file's bytes unchanged, read back on their own for
      // comparison.
      EXPECT_EQ(image.bytes, testing::read_bytes(folder / c.name)) << c.name;
    }
  }
}

TEST(LocalImageRouteTest, RefusesAFileOverTheCap) {
  testing::TempFolder folder;
  const std::string path = folder.write("big.png", kPng + std::string(100, 'x'));
  // The cap is inclusive: the file is 16 + 100 = 116 bytes, so a cap of 116 serves it and a cap of
  // 115 makes it TooLarge.
  EXPECT_EQ(read_local_image(system_file_system(), path, kPng.size() + 100).status, LocalImageStatus::Served);
  EXPECT_EQ(read_local_image(system_file_system(), path, kPng.size() + 99).status, LocalImageStatus::TooLarge);
}

}  // namespace
}  // namespace velora
