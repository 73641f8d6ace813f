/*
 * Tests read_file and write_file against a real temporary folder. system_file_system gives real
 * behaviour; FaultyFileSystem either fails one chosen step with a chosen errno or, left at its
 * default, records the paths it opens. The read tests run a table of byte inputs through read_file
 * and compare the decoded content, encoding name and line-ending name. They then cover missing
 * paths, folders, non-regular files (with a timed guard against blocking), read failures and
 * links. The write tests check exact bytes, temporary names built from the process id and the
 * process-wide temp_name_counter, cleanup after a failed step, permission bits and a link at the
 * temporary name; tests that predict a temporary name load the counter just before that write.
 */
#include "host/file_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "host/testing/faulty_file_system.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::TempFolder;

// A macro rather than a constant so it can be spliced between string literals by adjacent-literal
// concatenation: "a" R "b" is the text a, U+FFFD, b.
#define R "\xEF\xBF\xBD"  // U+FFFD

using testing::FaultyFileSystem;

// Builds the temporary-name format documented for write_file: name "a.md", pid 4242 and counter 7
// give ".a.md.tmp.4242.7". It has no shortening step, so it is only used with short names.
std::string temp_name(const std::string& name, std::uint64_t counter) {
  return "." + name + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter);
}

// --- read_file ------------------------------------------------------------

struct ReadCase {
  // Names the row in failure messages; encoding and eol are compared with the output of
  // encoding_name and line_ending_name.
  const char* label;
  std::string bytes;
  std::string content;
  const char* encoding;
  const char* eol;
};

// Any CR LF makes eol "crlf", even one among LFs, while a lone CR becomes LF in content but leaves
// eol "lf". The mark is dropped only at the very start and stays as U+FEFF later. Each bad byte
// becomes U+FFFD, a cut-short mark included. A UTF-16 mark is not recognised and the NUL is kept,
// so those rows give std::string explicit lengths (4 bytes in, 3+3+1+1 = 8 out).
const ReadCase kReadCases[] = {
    {"empty file", "", "", "utf-8", "lf"},
    {"only the mark", "\xEF\xBB\xBF", "", "utf-8-bom", "lf"},
    {"mark, a CR LF b", "\xEF\xBB\xBF" "a\r\nb", "a\nb", "utf-8-bom", "crlf"},
    {"CR LF alone", "\r\n", "\n", "utf-8", "crlf"},
    {"CR LF, LF, lone CR", "a\r\nb\nc\rd", "a\nb\nc\nd", "utf-8", "crlf"},
    {"lone CR", "a\rb", "a\nb", "utf-8", "lf"},
    {"one CR LF among LFs", "1\n2\n3\r\n4\n", "1\n2\n3\n4\n", "utf-8", "crlf"},
    {"FF in the middle", "a\xFF" "b", "a" R "b", "utf-8", "lf"},
    {"mark later stays U+FEFF", "a\xEF\xBB\xBF" "b", "a\xEF\xBB\xBF" "b", "utf-8", "lf"},
    {"two bytes of a mark", "\xEF\xBB", R, "utf-8", "lf"},
    {"mark, bad byte, CR LF", "\xEF\xBB\xBF\xFF" "a\r\n", R "a\n", "utf-8-bom", "crlf"},
    {"CR LF before and after a bad byte", "a\r\nb\xFF\r\nc", "a\nb" R "\nc", "utf-8", "crlf"},
    {"CR LF only before a bad byte", "a\r\n\xC0\xAF", "a\n" R R, "utf-8", "crlf"},
    {"UTF-16 is not converted", std::string("\xFF\xFE" "a\0", 4), std::string(R R "a\0", 8), "utf-8", "lf"},
};

// The same case.md is rewritten for each row, so every read sees only what folder.write just put
// there; an ASSERT failure ends the loop at that row.
TEST(ReadFileTest, DecodesMarkLineEndingsAndBadBytes) {
  TempFolder folder;
  for (const ReadCase& c : kReadCases) {
    const std::string path = folder.write("case.md", c.bytes);
    auto result = read_file(system_file_system(), path);
    ASSERT_TRUE(result.ok()) << c.label;
    EXPECT_EQ(result.value().content, c.content) << c.label;
    EXPECT_EQ(encoding_name(result.value().encoding), c.encoding) << c.label;
    EXPECT_EQ(line_ending_name(result.value().eol), c.eol) << c.label;
  }
}

// The empty path is included; in each case the text carries the path exactly as given, with
// nothing added or normalised.
TEST(ReadFileTest, MissingPathIsNotFoundWithThePathUnchanged) {
  TempFolder folder;
  for (const std::string& path : {folder / "missing.md", folder / "no/such/folder/a.md", std::string("")}) {
    auto result = read_file(system_file_system(), path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text(), "path not found: " + path);
  }
}

// A folder's metadata can be obtained, so this is not NotFound, and the text is the system text
// for EISDIR rather than the "not a regular file" message.
TEST(ReadFileTest, FolderIsAnIoErrorNotNotFound) {
  TempFolder folder;
  auto result = read_file(system_file_system(), folder.path());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().text(), "io error: Is a directory (os error 21)");
}

// read_file on another thread. When it is still busy after a while, a
// writer is opened on `fifo` to release a read that waits for one, and the
// test fails instead of hanging the run.
Result<ReadFileResult> read_file_released(FileSystem& fs, const std::string& path, const std::string& fifo) {
  // fs and path are captured by reference; they outlive the task because reading.get() below is
  // reached before this function returns, even after a timeout.
  auto reading = std::async(std::launch::async, [&fs, &path] { return read_file(fs, path); });
  // Ten seconds is only a ceiling for a read that should end at once; after it the test is marked
  // failed and the wait is released.
  if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "read_file(" << path << ") is waiting";
    // With O_NONBLOCK this open never blocks: it succeeds only when a reader is waiting, and that
    // reader is then unblocked. The descriptor is closed at once because only the open matters.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  return reading.get();
}

// A FIFO with no writer would block the open; /dev/zero never ends. Anything
// that is not a regular file is refused as soon as it is looked at.
TEST(ReadFileTest, NonRegularFilesAreRefusedAtOnce) {
  TempFolder folder;
  const std::string fifo = folder / "pipe.md";
  // Creating the FIFO does not open it, so the test itself never blocks here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = folder / "socket.md";
  // bind creates a socket file at socket_path that read_file must refuse; nothing ever listens on
  // it.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying at most sizeof - 1 bytes leaves the last byte of the zero-initialised address as a
  // terminator.
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A link to /dev/zero checks that the kind is judged on what the link names; a read of /dev/zero
  // would never reach an end.
  std::filesystem::create_symlink("/dev/zero", folder / "zero.md");

  // /dev/null is refused too, although reading it would end at once: only regular files are
  // accepted.
  for (const std::string& path : {fifo, socket_path, std::string("/dev/null"), std::string("/dev/zero"),
                                  folder / "zero.md"}) {
    // The same FIFO is passed for every path, so a read stuck on it fails the test instead of
    // hanging the run.
    auto result = read_file_released(system_file_system(), path, fifo);
    ASSERT_FALSE(result.ok()) << path;
    EXPECT_EQ(result.error().text(), "io error: not a regular file: " + path);
  }
  ::close(listener);
}

// The kind is judged again on what was opened: a regular file swapped for a
// FIFO between the look and the open is still refused (here the look is
// told "regular").
TEST(ReadFileTest, KindIsCheckedOnTheOpenedFile) {
  // Keeps the real return code but always reports Regular, so read_file's first look passes and
  // only the check on the opened file can refuse the FIFO.
  struct LookSaysRegular : SystemFileSystem {
    int stat(const std::string& path, FileStatus* status) override {
      const int error = SystemFileSystem::stat(path, status);
      status->type = FileType::Regular;
      return error;
    }
  } fs;
  TempFolder folder;
  const std::string fifo = folder / "pipe.md";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto result = read_file_released(fs, fifo, fifo);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().text(), "io error: not a regular file: " + fifo);
}

TEST(ReadFileTest, ReadFailureCarriesTheSystemText) {
  TempFolder folder;
  // Only the Read step fails, with EACCES, so the file opens normally and the text comes from the
  // read.
  FaultyFileSystem fs(FaultyFileSystem::Step::Read, EACCES);
  auto result = read_file(fs, folder.write("a.md", "x"));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().text(), "io error: Permission denied (os error 13)");
}

TEST(ReadFileTest, FollowsLinks) {
  TempFolder folder;
  folder.write("target.md", "linked");
  // A relative target resolves against the link's folder, not the current folder.
  std::filesystem::create_symlink("target.md", folder / "link.md");
  auto result = read_file(system_file_system(), folder / "link.md");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value().content, "linked");
}

TEST(ReadFileTest, ResultJsonHasFieldsInOrder) {
  // Quote, tab and backslash are escaped in the JSON, and the CR LF is already LF in content.
  // replacements and stamp are left out: there are no bad bytes, and decode_file_text has only
  // bytes, so no stamp.
  const ReadFileResult result = decode_file_text("\xEF\xBB\xBF\"q\"\r\n\t\\");
  EXPECT_EQ(read_file_result_json(result),
            R"({"content":"\"q\"\n\t\\","encoding":"utf-8-bom","eol":"crlf"})");
}

// --- write_file -----------------------------------------------------------

TEST(WriteFileTest, CreatesAFileWithTheBytesUnchanged) {
  TempFolder folder;
  const std::string path = folder / "new.md";
  // A mark, CR LF and a multi-byte character are written verbatim: write_file does no encoding or
  // line-ending conversion.
  const std::string content = "\xEF\xBB\xBFline\r\nnext\n\xE6\x97\xA5";
  EXPECT_FALSE(write_file(system_file_system(), path, content));
  EXPECT_EQ(testing::read_bytes(path), content);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"new.md"});
}

TEST(WriteFileTest, ReplacesAFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  // The old content is longer than the new, so any old bytes left at the tail would show.
  const std::string path = folder.write("a.md", "old old old");
  EXPECT_FALSE(write_file(system_file_system(), path, "new"));
  EXPECT_EQ(testing::read_bytes(path), "new");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"a.md"});
}

TEST(WriteFileTest, EmptyContentLeavesAnEmptyFile) {
  TempFolder folder;
  const std::string path = folder.write("a.md", "something");
  EXPECT_FALSE(write_file(system_file_system(), path, ""));
  EXPECT_EQ(testing::read_bytes(path), "");
}

TEST(WriteFileTest, NoParentIsRefusedBeforeTheCounterIsTaken) {
  for (const char* path : {"", "/"}) {
    FaultyFileSystem fs;
    // Loaded before the call; an equal value afterwards shows the refusal came before any counter
    // was taken.
    const std::uint64_t before = temp_name_counter().load();
    const auto error = write_file(fs, path, "x");
    ASSERT_TRUE(error) << path;
    EXPECT_EQ(error->text(), "io error: destination has no parent directory");
    EXPECT_EQ(temp_name_counter().load(), before);
    EXPECT_TRUE(fs.opened.empty());
  }
}

TEST(WriteFileTest, MissingFolderFailsAndCreatesNothing) {
  TempFolder folder;
  // The missing folder gives the system text for ENOENT, and not even a temporary appears in the
  // existing folder.
  const auto error = write_file(system_file_system(), folder / "missing/a.md", "x");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text(), "io error: No such file or directory (os error 2)");
  EXPECT_TRUE(folder.names().empty());
}

TEST(WriteFileTest, TemporaryNamesUseProcessIdAndSuccessiveCounters) {
  TempFolder folder;
  folder.make_folder("sub");
  FaultyFileSystem fs;
  // The two writes take first and first + 1, and each temporary sits beside its target, so the
  // second lies in sub/.
  const std::uint64_t first = temp_name_counter().load();
  EXPECT_FALSE(write_file(fs, folder / "a.md", "1"));
  EXPECT_FALSE(write_file(fs, folder / "sub/b.md", "2"));
  EXPECT_EQ(fs.opened, (std::vector<std::string>{folder / temp_name("a.md", first),
                                                 folder / ("sub/" + temp_name("b.md", first + 1))}));
}

TEST(WriteFileTest, BareNameGoesToTheCurrentFolder) {
  TempFolder folder;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  FaultyFileSystem fs;
  const std::uint64_t counter = temp_name_counter().load();
  // A name with no folder part has the current folder as parent, and fs.opened shows the temporary
  // opened by a bare relative name.
  const auto error = write_file(fs, "bare.md", "here");
  // Restored before the checks, since the current folder is process-wide and later tests depend on
  // it.
  std::filesystem::current_path(previous);
  EXPECT_FALSE(error);
  EXPECT_EQ(fs.opened, std::vector<std::string>{temp_name("bare.md", counter)});
  EXPECT_EQ(testing::read_bytes(folder / "bare.md"), "here");
}

struct FaultCase {
  FaultyFileSystem::Step step;
  int error;
  const char* text;
};

// A failure in any step from opening to renaming: the old content stays, no
// temporary file is left, the system text of that step is reported.
TEST(WriteFileTest, FailedStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
  using Step = FaultyFileSystem::Step;
  // One row for each step from opening the temporary to the rename; the longer new content would
  // show if any of it reached a.md.
  const FaultCase cases[] = {
      {Step::Open, EACCES, "io error: Permission denied (os error 13)"},
      {Step::SetPermissions, EPERM, "io error: Operation not permitted (os error 1)"},
      {Step::Write, ENOSPC, "io error: No space left on device (os error 28)"},
      {Step::Sync, EIO, "io error: Input/output error (os error 5)"},
      {Step::Close, EIO, "io error: Input/output error (os error 5)"},
      {Step::Rename, EACCES, "io error: Permission denied (os error 13)"},
  };
  for (const FaultCase& c : cases) {
    // A fresh folder for each case, so names() shows leftovers from that case alone.
    TempFolder folder;
    const std::string path = folder.write("a.md", "old content");
    FaultyFileSystem fs(c.step, c.error);
    const auto error = write_file(fs, path, "new content that is longer");
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->text(), c.text);
    EXPECT_EQ(testing::read_bytes(path), "old content") << c.text;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.md"}) << c.text;
  }
}

TEST(WriteFileTest, FolderFlushFailureAfterTheRenameIsNotAnError) {
  TempFolder folder;
  const std::string path = folder.write("a.md", "old");
  // The folder sync comes after the rename, so the new content is already in place and its failure
  // is not reported.
  FaultyFileSystem fs(FaultyFileSystem::Step::SyncDirectory, EIO);
  EXPECT_FALSE(write_file(fs, path, "new"));
  EXPECT_EQ(testing::read_bytes(path), "new");
}

TEST(WriteFileTest, DestinationFolderIsAnIoError) {
  TempFolder folder;
  // A non-empty folder at the target name, which no file can be renamed over.
  folder.make_folder("dir.md/inside");
  const auto error = write_file(system_file_system(), folder / "dir.md", "x");
  ASSERT_TRUE(error);
  // rfind from position 0 tests that the text starts with "io error: "; the rest is the system
  // text, which is not fixed here.
  EXPECT_EQ(error->text().rfind("io error: ", 0), 0u) << error->text();
  EXPECT_EQ(folder.names(), std::vector<std::string>{"dir.md"});
}

TEST(WriteFileTest, ReplacedFileKeepsItsPermissionBits) {
  TempFolder folder;
  // 0754 includes execute bits, to show that bits beyond read and write carry over too.
  for (const unsigned mode : {0600u, 0640u, 0754u}) {
    const std::string path = folder.write("a.md", "old");
    ::chmod(path.c_str(), mode);
    EXPECT_FALSE(write_file(system_file_system(), path, "new"));
    EXPECT_EQ(testing::permission_bits(path), mode);
  }
}

TEST(WriteFileTest, NewFileGetsTheUmaskDefault) {
  TempFolder folder;
  // umask returns the previous mask, which is restored after the write. With mask 022 a new file
  // gets 0666 minus group and other write: 0644.
  const mode_t mask = ::umask(022);
  const auto error = write_file(system_file_system(), folder / "new.md", "x");
  ::umask(mask);
  EXPECT_FALSE(error);
  EXPECT_EQ(testing::permission_bits(folder / "new.md"), 0644u);
}

TEST(WriteFileTest, LinkPlantedAtTheTemporaryNameIsNotFollowed) {
  TempFolder folder;
  const std::string victim = folder.write("elsewhere/victim.txt", "precious");
  const std::string path = folder.write("a.md", "old");
  // The link is placed at exactly the name the next write will take, from the counter loaded just
  // before the call.
  const std::string planted = folder / temp_name("a.md", temp_name_counter().load());
  std::filesystem::create_symlink(victim, planted);
  // The temporary is opened without following links, so the open fails with the system text for
  // ELOOP. The victim keeps its bytes, a.md keeps "old", and the link at the temporary name is
  // gone afterwards.
  const auto error = write_file(system_file_system(), path, "new");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text(), "io error: Too many levels of symbolic links (os error 40)");
  EXPECT_EQ(testing::read_bytes(victim), "precious");
  EXPECT_EQ(testing::read_bytes(path), "old");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.md", "elsewhere"}));
}

}  // namespace
}  // namespace velora
