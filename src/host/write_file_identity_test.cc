// write_file keeps what makes a file that file: its links, its other names,
// its protection, owner, group and extended attributes; it saves under any
// name that exists, and cleans up after saves that were killed.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/file_commands.h"
#include "host/testing/faulty_file_system.h"
#include "host/testing/temp_folder.h"

namespace velora {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::TempFolder;

constexpr const char* kRefused = "io error: Permission denied (os error 13)";

struct stat link_status_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

std::string link_text(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

// An extended attribute's value; "" when the file has none of that name.
std::string attribute(const std::string& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t length = ::getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
  return value;
}

struct AclEntry {
  std::uint16_t tag;
  std::uint16_t permissions;
  std::uint32_t id;
};
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// An access ACL as the system stores it in "system.posix_acl_access"
// (version 2, then each entry's tag, permissions and id, little-endian): what
// `setfacl` writes.
std::string acl_value(std::initializer_list<AclEntry> entries) {
  std::string value;
  const auto put = [&value](std::uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) value.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return value;
}

// Owner rw, user 65534 rw, owning group r, mask rw, others nothing: the
// file's group bits become the mask's, so its mode reads 0660.
const std::string kSharedAcl = acl_value({{0x01, 6, kNoId}, {0x02, 6, 65534}, {0x04, 4, kNoId},
                                          {0x10, 6, kNoId}, {0x20, 0, kNoId}});

// --- one row per identity case, saved by this process --------------------

struct IdentityCase {
  const char* label;
  // Sets up the folder and answers the path to save to.
  std::function<std::string(const TempFolder&)> arrange;
  const char* error;  // the save's error text; "" when it succeeds
  // Looks at the folder after the save.
  std::function<void(const TempFolder&)> check;
};

TEST(WriteFileIdentityTest, KeepsLinksNamesProtectionAttributesAndLongNames) {
  const std::string long_name = std::string(252, 'x') + ".md";  // 255 bytes, the limit
  std::string japanese_name;
  for (int i = 0; i < 84; ++i) japanese_name += "\xE3\x81\x82";  // あ, 3 bytes each
  japanese_name += ".md";                                       // 255 bytes
  ino_t inode_before = 0;

  const IdentityCase cases[] = {
      {"a link is written through and stays a link",
       [](const TempFolder& folder) {
         folder.write("notes/target.md", "old");
         std::filesystem::create_symlink("notes/target.md", folder / "link.md");
         return folder / "link.md";
       },
       "",
       [](const TempFolder& folder) {
         EXPECT_TRUE(S_ISLNK(link_status_of(folder / "link.md").st_mode));
         EXPECT_EQ(link_text(folder / "link.md"), "notes/target.md");
         EXPECT_EQ(read_bytes(folder / "notes/target.md"), "new");
         EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.md", "notes"}));
         EXPECT_EQ(folder.names("notes"), std::vector<std::string>{"target.md"});
       }},
      {"a chain of links across folders ends at the file",
       [](const TempFolder& folder) {
         folder.write("c/real.md", "old");
         folder.make_folder("a");
         folder.make_folder("b");
         std::filesystem::create_symlink("../b/second.md", folder / "a/first.md");
         std::filesystem::create_symlink(folder / "c/real.md", folder / "b/second.md");
         return folder / "a/first.md";
       },
       "",
       [](const TempFolder& folder) {
         EXPECT_EQ(link_text(folder / "a/first.md"), "../b/second.md");
         EXPECT_EQ(link_text(folder / "b/second.md"), folder / "c/real.md");
         EXPECT_EQ(read_bytes(folder / "c/real.md"), "new");
         EXPECT_EQ(folder.names("c"), std::vector<std::string>{"real.md"});
       }},
      {"a link to a missing file creates that file",
       [](const TempFolder& folder) {
         std::filesystem::create_symlink("missing.md", folder / "link.md");
         return folder / "link.md";
       },
       "",
       [](const TempFolder& folder) {
         EXPECT_EQ(link_text(folder / "link.md"), "missing.md");
         EXPECT_EQ(read_bytes(folder / "missing.md"), "new");
       }},
      {"a cycle of links is an error",
       [](const TempFolder& folder) {
         std::filesystem::create_symlink("b.md", folder / "a.md");
         std::filesystem::create_symlink("a.md", folder / "b.md");
         return folder / "a.md";
       },
       "io error: Too many levels of symbolic links (os error 40)",
       [](const TempFolder& folder) {
         EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.md", "b.md"}));
       }},
      {"every hard-linked name gets the new content",
       [&inode_before](const TempFolder& folder) {
         const std::string path = folder.write("a.md", "old content");
         std::filesystem::create_hard_link(path, folder / "b.md");
         inode_before = link_status_of(path).st_ino;
         return path;
       },
       "",
       [&inode_before](const TempFolder& folder) {
         EXPECT_EQ(read_bytes(folder / "a.md"), "new");
         EXPECT_EQ(read_bytes(folder / "b.md"), "new");
         EXPECT_EQ(link_status_of(folder / "a.md").st_ino, inode_before);
         EXPECT_EQ(link_status_of(folder / "b.md").st_nlink, 2u);
         EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.md", "b.md"}));  // no backup left
       }},
      {"a read-only file is refused and left untouched",
       [](const TempFolder& folder) {
         const std::string path = folder.write("a.md", "old");
         ::chmod(path.c_str(), 0444);
         return path;
       },
       kRefused,
       [](const TempFolder& folder) {
         EXPECT_EQ(read_bytes(folder / "a.md"), "old");
         EXPECT_EQ(testing::permission_bits(folder / "a.md"), 0444u);
         EXPECT_EQ(folder.names(), std::vector<std::string>{"a.md"});
       }},
      {"a read-only file behind a link is refused",
       [](const TempFolder& folder) {
         const std::string path = folder.write("a.md", "old");
         ::chmod(path.c_str(), 0400);
         std::filesystem::create_symlink("a.md", folder / "link.md");
         return folder / "link.md";
       },
       kRefused,
       [](const TempFolder& folder) { EXPECT_EQ(read_bytes(folder / "a.md"), "old"); }},
      {"an ACL and other extended attributes are kept",
       [&inode_before](const TempFolder& folder) {
         const std::string path = folder.write("a.md", "old");
         ::chmod(path.c_str(), 0640);
         EXPECT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", kSharedAcl.data(), kSharedAcl.size(), 0), 0);
         EXPECT_EQ(::setxattr(path.c_str(), "user.velora-test", "kept", 4, 0), 0);
         inode_before = link_status_of(path).st_ino;
         return path;
       },
       "",
       [&inode_before](const TempFolder& folder) {
         const std::string path = folder / "a.md";
         EXPECT_EQ(read_bytes(path), "new");
         EXPECT_NE(link_status_of(path).st_ino, inode_before);  // a new file took the old one's place
         EXPECT_EQ(attribute(path, "system.posix_acl_access"), kSharedAcl);
         EXPECT_EQ(attribute(path, "user.velora-test"), "kept");
         EXPECT_EQ(testing::permission_bits(path), 0660u);
       }},
      {"a name of 255 bytes is saved",
       [&long_name](const TempFolder& folder) { return folder.write(long_name, "old"); },
       "",
       [&long_name](const TempFolder& folder) {
         EXPECT_EQ(read_bytes(folder / long_name), "new");
         EXPECT_EQ(folder.names(), std::vector<std::string>{long_name});
       }},
      {"a Japanese name of 255 bytes is saved",
       [&japanese_name](const TempFolder& folder) { return folder.write(japanese_name, "old"); },
       "",
       [&japanese_name](const TempFolder& folder) {
         EXPECT_EQ(read_bytes(folder / japanese_name), "new");
         EXPECT_EQ(folder.names(), std::vector<std::string>{japanese_name});
       }},
  };

  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string path = c.arrange(folder);
    const auto error = write_file(system_file_system(), path, "new");
    EXPECT_EQ(error ? error->text() : "", c.error);
    c.check(folder);
  }
}

// --- saved by another user -------------------------------------------------

constexpr uid_t kWriter = 65534;        // nobody
constexpr gid_t kWritersGroup = 65534;  // nogroup
constexpr gid_t kSharedGroup = 100;     // users

constexpr const char* kCannotSwitch = "could not become the other user";

// Runs write_file in a child process that has given up root for `user`, with
// `group` and the supplementary `groups` (the calls `setpriv --reuid --regid
// --groups` makes). Answers the save's error text, "" on success, or
// kCannotSwitch when the system does not know those ids (a user namespace
// that maps only a few).
std::string write_file_as(uid_t user, gid_t group, const std::vector<gid_t>& groups, const std::string& path,
                          const std::string& content) {
  int answer_pipe[2];
  if (::pipe(answer_pipe) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer_pipe[0]);
    std::string answer;
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(group, group, group) != 0 ||
        ::setresuid(user, user, user) != 0) {
      answer = kCannotSwitch;
    } else if (const auto error = write_file(system_file_system(), path, content)) {
      answer = error->text();
    }
    [[maybe_unused]] const ssize_t written = ::write(answer_pipe[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(answer_pipe[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t got; (got = ::read(answer_pipe[0], buffer, sizeof buffer)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(answer_pipe[0]);
  ::waitpid(child, nullptr, 0);
  return answer;
}

struct SharedCase {
  const char* label;
  uid_t owner;
  gid_t group;
  mode_t mode;
  const char* error;        // "" when the save succeeds
  bool keeps_inode;         // overwritten in place (or refused)
};

// The writer is user 65534, a member of group 100 (users), in a folder of
// root:users 775. Owner, group and bits stay what they were in every case.
TEST(WriteFileIdentityTest, SharedFilesSavedByAnotherUserKeepOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to save as another user (user 65534, group 100)";
  const SharedCase cases[] = {
      {"another user's group-shared file is overwritten in place", 0, kSharedGroup, 0664, "", true},
      {"the writer's own file keeps the shared group through a new file", kWriter, kSharedGroup, 0664, "", false},
      {"a group the writer is not in cannot be given: in place", kWriter, 0, 0664, "", true},
      {"another user's file without write for others is refused", 0, 0, 0644, kRefused, true},
  };
  for (const SharedCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const std::string shared = folder.make_folder("shared");
    if (::chown(shared.c_str(), 0, kSharedGroup) != 0) GTEST_SKIP() << "group 100 is not known here";
    ::chmod(shared.c_str(), 0775);
    const std::string path = folder.write("shared/a.md", "old content");
    if (::chown(path.c_str(), c.owner, c.group) != 0) GTEST_SKIP() << "user 65534 or group 100 is not known here";
    ::chmod(path.c_str(), c.mode);
    const ino_t inode = link_status_of(path).st_ino;

    const std::string answer = write_file_as(kWriter, kWritersGroup, {kSharedGroup}, path, "new");
    if (answer == kCannotSwitch) GTEST_SKIP() << "cannot switch to user 65534 here";
    EXPECT_EQ(answer, c.error);

    const struct stat after = link_status_of(path);
    EXPECT_EQ(read_bytes(path), *c.error == '\0' ? "new" : "old content");
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_ino == inode, c.keeps_inode);
    EXPECT_EQ(folder.names("shared"), std::vector<std::string>{"a.md"});
  }
}

// --- identity that cannot be given, and failures while overwriting ---------

struct InPlaceCase {
  FaultyFileSystem::Step step;
  int error;
  const char* text;           // the save's error text; "" when it succeeds
  const char* file_after;     // the destination's content afterwards; null: cut short
  bool backup_left;           // the copy of the old content is still there
};

// A file with two names is overwritten in place. Before the file is touched a
// failure leaves everything as it was; after, the copy holds the old content.
TEST(WriteFileInPlaceTest, OldContentSurvivesInTheBackupWhenOverwritingFails) {
  using Step = FaultyFileSystem::Step;
  const InPlaceCase cases[] = {
      {Step::OverwriteOpen, EACCES, kRefused, "old content", false},
      {Step::Read, EIO, "io error: Input/output error (os error 5)", "old content", false},
      {Step::BackupCreate, ENOSPC, "io error: No space left on device (os error 28)", "old content", false},
      {Step::BackupWrite, ENOSPC, "io error: No space left on device (os error 28)", "old content", false},
      {Step::BackupSync, EIO, "io error: Input/output error (os error 5)", "old content", false},
      {Step::Truncate, EIO, "io error: Input/output error (os error 5)", "old content", true},
      {Step::OverwriteWrite, ENOSPC, "io error: No space left on device (os error 28)", nullptr, true},
      {Step::OverwriteSync, EIO, "io error: Input/output error (os error 5)", "new content", true},
      {Step::BackupRemove, EIO, "", "new content", true},
  };
  for (const InPlaceCase& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder folder;
    const std::string path = folder.write("a.md", "old content");
    std::filesystem::create_hard_link(path, folder / "b.md");
    FaultyFileSystem fs(c.step, c.error);
    const auto error = write_file(fs, path, "new content");
    EXPECT_EQ(error ? error->text() : "", c.text);
    if (c.file_after != nullptr) {
      EXPECT_EQ(read_bytes(path), c.file_after);
    } else {
      EXPECT_NE(read_bytes(path), "old content");
    }
    EXPECT_EQ(read_bytes(folder / "b.md"), read_bytes(path));  // one file, two names
    std::vector<std::string> backups;
    for (const std::string& name : folder.names()) {
      if (name.find(".bak.") != std::string::npos) backups.push_back(name);
    }
    ASSERT_EQ(backups.size(), c.backup_left ? 1u : 0u);
    if (c.backup_left) {
      EXPECT_EQ(read_bytes(folder / backups[0]), "old content");
    }
  }
}

struct RefusedIdentityCase {
  FaultyFileSystem::Step step;
  int error;
  const char* text;  // "" when the save goes on in place
};

// When the system will not let the temporary file take the destination's
// group or attributes, the file is overwritten in place instead; any other
// failure of those steps is the save's failure.
TEST(WriteFileInPlaceTest, IdentityTheNewFileCannotTakeMeansInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the destination another group";
  using Step = FaultyFileSystem::Step;
  const RefusedIdentityCase cases[] = {
      {Step::ChangeOwner, EPERM, ""},
      {Step::CopyAttributes, EPERM, ""},
      {Step::CopyAttributes, ENOTSUP, ""},
      {Step::ChangeOwner, EIO, "io error: Input/output error (os error 5)"},
      {Step::CopyAttributes, EIO, "io error: Input/output error (os error 5)"},
  };
  for (const RefusedIdentityCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " errno " + std::to_string(c.error));
    TempFolder folder;
    const std::string path = folder.write("a.md", "old");
    // Not the group a new file gets.
    if (::chown(path.c_str(), 0, kSharedGroup) != 0) GTEST_SKIP() << "group 100 is not known here";
    const ino_t inode = link_status_of(path).st_ino;
    FaultyFileSystem fs(c.step, c.error);
    const auto error = write_file(fs, path, "new");
    EXPECT_EQ(error ? error->text() : "", c.text);
    EXPECT_EQ(read_bytes(path), *c.text == '\0' ? "new" : "old");
    EXPECT_EQ(link_status_of(path).st_ino, inode);
    EXPECT_EQ(link_status_of(path).st_gid, kSharedGroup);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.md"});
  }
}

// --- leftovers of saves that were killed -----------------------------------

// A child process that waits until it is killed with this object.
class RunningProcess {
 public:
  RunningProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~RunningProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// The id of a process that has ended (and been reaped).
pid_t ended_process_id() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(WriteFileTest, TemporariesOfEndedProcessesAreRemovedOthersKept) {
  const std::string ended = std::to_string(ended_process_id());
  RunningProcess running;
  const std::string live = std::to_string(running.pid());
  const std::string own = std::to_string(::getpid());
  TempFolder folder;

  const std::vector<std::string> leftovers = {
      ".a.md.tmp." + ended + ".3",
      ".other.md.tmp." + ended + ".0",
      "..tmp." + ended + ".1",  // a name cut to nothing
  };
  const std::vector<std::string> kept = {
      ".a.md.tmp." + live + ".4",     // its process still runs
      ".a.md.tmp." + own + ".9",      // this process's own
      ".a.md.tmp." + ended + ".03",   // not a number this program writes
      ".a.md.tmp.0" + ended + ".3",
      ".a.md.tmp." + ended + ".3.x",  // more after the counter
      ".a.md.tmp." + ended + ".",
      "a.md.tmp." + ended + ".3",     // no leading dot
      ".tmp." + ended + ".3",
      ".a.md.bak." + ended + ".3",    // a backup holds the only old content
  };
  for (const std::string& name : leftovers) folder.write(name, "leftover");
  for (const std::string& name : kept) folder.write(name, "kept");
  const std::string not_files[] = {".dir.tmp." + ended + ".5", ".link.tmp." + ended + ".6"};
  folder.make_folder(not_files[0]);
  std::filesystem::create_symlink("a.md", folder / not_files[1]);

  EXPECT_FALSE(write_file(system_file_system(), folder / "a.md", "new"));

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"a.md", not_files[0], not_files[1]});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
}

}  // namespace
}  // namespace velora
