// Saving through the line layer never destroys the file on disk: the new text
// replaces the old one only once it is complete, and a failure leaves the
// original byte for byte as it was.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "files/journal_files.h"
#include "support/editor.h"
#include "support/tempfiles.h"

namespace qv {
namespace {

using qvtest::TempDir;

const std::string ORIGINAL = "the original text\nsecond line\n";

// Writes the lines to fn; the first failing status, or IO_OK.
int save_lines(const std::string& fn, const std::vector<std::string>& lines) {
  int s = ffwopen(fn.c_str());
  if (s != IO_OK) return s;
  for (const std::string& l : lines) {
    s = ffputline(l.data(), static_cast<int>(l.size()));
    if (s != IO_OK) {
      ffclose();
      return s;
    }
  }
  return ffclose();
}

ino_t inode_of(const std::string& fn) {
  struct stat st{};
  ::stat(fn.c_str(), &st);
  return st.st_ino;
}

mode_t mode_of(const std::string& fn) {
  struct stat st{};
  ::stat(fn.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(SafeSave, ReplacesTheFileKeepingItsModeAndLeavesNoTemporaryFile) {
  TempDir dir;
  std::string fn = dir.file("notes.txt");
  qvtest::write_bytes(fn, ORIGINAL);
  ::chmod(fn.c_str(), 0640);
  ASSERT_EQ(save_lines(fn, {"new", "text"}), IO_OK);
  EXPECT_EQ(qvtest::read_bytes(fn), "new\ntext\n");
  EXPECT_EQ(mode_of(fn), 0640u);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"notes.txt"});
}

// A temporary file left by a save that was killed goes at the next save of
// that file; one whose save still runs (its advisory lock held) stays.
TEST(SafeSave, TemporaryFilesOfKilledSavesGoAtTheNextSave) {
  TempDir dir;
  std::string fn = dir.file("notes.txt");
  qvtest::write_bytes(fn, ORIGINAL);
  qvtest::write_bytes(dir.file(".notes.txt.qvAAAAAA"), "left by a killed save");
  qvtest::held_lock running(dir.file(".notes.txt.qvBBBBBB"), "a save that still runs");
  qvtest::write_bytes(dir.file(".other.qvCCCCCC"), "another file's");
  ASSERT_EQ(save_lines(fn, {"new"}), IO_OK);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{".notes.txt.qvBBBBBB", ".other.qvCCCCCC", "notes.txt"}));
}

// Extended attributes and the ACL come along to the new file, the ACL's mask
// with them (the group gains nothing).
TEST(SafeSave, ExtendedAttributesAndTheAclAreKept) {
  TempDir dir;
  std::string fn = dir.file("notes.txt");
  qvtest::write_bytes(fn, ORIGINAL);
  ::chmod(fn.c_str(), 0640);
  if (::setxattr(fn.c_str(), "user.note", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  // An ACL giving user 65534 rw under a mask of r, as `setfacl -m u:65534:rw,m::r`
  // sets it: the kernel's form of the attribute (version 2, then tag, permission, id).
  const auto entry = [](std::string& a, uint16_t tag, uint16_t perm, uint32_t id) {
    for (int i = 0; i < 2; ++i) a.push_back(static_cast<char>(tag >> (8 * i)));
    for (int i = 0; i < 2; ++i) a.push_back(static_cast<char>(perm >> (8 * i)));
    for (int i = 0; i < 4; ++i) a.push_back(static_cast<char>(id >> (8 * i)));
  };
  std::string acl_value("\x02\x00\x00\x00", 4);
  entry(acl_value, 0x01, 6, 0xFFFFFFFF);  // the owner
  entry(acl_value, 0x02, 6, 65534);       // a named user
  entry(acl_value, 0x04, 4, 0xFFFFFFFF);  // the group
  entry(acl_value, 0x10, 4, 0xFFFFFFFF);  // the mask
  entry(acl_value, 0x20, 0, 0xFFFFFFFF);  // others
  const bool acl = ::setxattr(fn.c_str(), "system.posix_acl_access", acl_value.data(), acl_value.size(), 0) == 0;
  char before[512];
  const ssize_t acl_len = acl ? ::getxattr(fn.c_str(), "system.posix_acl_access", before, sizeof before) : -1;
  const mode_t mode = mode_of(fn);
  const ino_t ino = inode_of(fn);
  ASSERT_EQ(save_lines(fn, {"new"}), IO_OK);
  EXPECT_EQ(qvtest::read_bytes(fn), "new\n");
  EXPECT_NE(inode_of(fn), ino);  // by rename
  char value[16] = {};
  EXPECT_EQ(::getxattr(fn.c_str(), "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  EXPECT_EQ(mode_of(fn), mode);
  EXPECT_TRUE(acl) << "the file system takes no ACL";
  if (acl_len > 0) {
    char after[512];
    ASSERT_EQ(::getxattr(fn.c_str(), "system.posix_acl_access", after, sizeof after), acl_len);
    EXPECT_EQ(std::string(before, static_cast<size_t>(acl_len)), std::string(after, static_cast<size_t>(acl_len)));
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"notes.txt"});
}

// A file written in itself has a synced copy of its old text in the journal
// directory while the write runs; it goes when the write is done. One left by
// a write that was killed is told of when the file is next read.
TEST(SafeSave, WritingInPlaceKeepsACopyOfTheOldTextUntilTheNewIsOnDisk) {
  TempDir dir;
  TempDir state;
  setenv("XDG_STATE_HOME", state.path.c_str(), 1);
  std::string fn = dir.file("linked");
  qvtest::write_bytes(fn, ORIGINAL);
  ASSERT_EQ(::link(fn.c_str(), dir.file("other link").c_str()), 0);
  ASSERT_EQ(save_lines(fn, {"new"}), IO_OK);
  EXPECT_EQ(qvtest::read_bytes(fn), "new\n");
  const auto copies = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(state.path + "/quarvel")) {
      if (e.path().extension() == ".qvs") names.push_back(e.path());
    }
    return names;
  };
  EXPECT_TRUE(copies().empty());
  const int copy = journal_copy_before_write(fn.c_str());
  ASSERT_GE(copy, 0);
  ::close(copy);  // as a kill in the middle of the write would
  ASSERT_EQ(copies().size(), 1u);
  const std::string kept = qvtest::read_bytes(copies()[0]);
  EXPECT_EQ(kept.substr(kept.find('\n') + 1), "new\n");
  qvtest::start_editor();
  ASSERT_EQ(readin(fn.c_str(), TRUE), TRUE);
  EXPECT_EQ(qvtest::message().rfind("(A save of this file was cut short: its old text is in ", 0), 0u)
      << qvtest::message();
  lockrel();
  unsetenv("XDG_STATE_HOME");
}

TEST(SafeSave, NewFileGetsTheUsualCreationMode) {
  TempDir dir;
  std::string fn = dir.file("fresh");
  mode_t old = ::umask(022);
  int s = save_lines(fn, {"x"});
  ::umask(old);
  ASSERT_EQ(s, IO_OK);
  EXPECT_EQ(mode_of(fn), 0644u);
  EXPECT_EQ(qvtest::read_bytes(fn), "x\n");
}

TEST(SafeSave, WritesThroughASymbolicLinkAndKeepsTheLink) {
  TempDir dir;
  ::mkdir(dir.file("real").c_str(), 0755);
  std::string target = dir.file("real/file");
  qvtest::write_bytes(target, ORIGINAL);
  std::string link = dir.file("link");
  ASSERT_EQ(::symlink("real/file", link.c_str()), 0);
  ASSERT_EQ(save_lines(link, {"via link"}), IO_OK);
  struct stat st{};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(qvtest::read_bytes(target), "via link\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link", "real"}));
}

TEST(SafeSave, FileWithSeveralLinksIsWrittenInPlace) {
  TempDir dir;
  std::string a = dir.file("a"), b = dir.file("b");
  qvtest::write_bytes(a, ORIGINAL);
  ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
  ino_t before = inode_of(a);
  ASSERT_EQ(save_lines(a, {"shared"}), IO_OK);
  EXPECT_EQ(inode_of(a), before);
  EXPECT_EQ(qvtest::read_bytes(b), "shared\n");
}

TEST(SafeSave, ReadOnlyFileIsNotReplacedBehindTheUsersBack) {
  TempDir dir;
  std::string fn = dir.file("ro");
  qvtest::write_bytes(fn, ORIGINAL);
  ::chmod(fn.c_str(), 0444);
  qvtest::give_to_child_user(fn);
  qvtest::give_to_child_user(dir.path);
  int rc = qvtest::run_in_child({.unprivileged = true}, [&] {
    return save_lines(fn, {"changed"}) == IO_ERROR ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(qvtest::read_bytes(fn), ORIGINAL);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"ro"});
}

TEST(SafeSave, RootKeepsAnotherUsersOwnership) {
  if (!qvtest::is_root()) GTEST_SKIP() << "needs root to own files of another user";
  TempDir dir;
  std::string fn = dir.file("theirs");
  qvtest::write_bytes(fn, ORIGINAL);
  qvtest::give_to_child_user(fn);
  struct stat before{};
  ::stat(fn.c_str(), &before);
  ASSERT_EQ(save_lines(fn, {"edited by root"}), IO_OK);
  struct stat after{};
  ::stat(fn.c_str(), &after);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(qvtest::read_bytes(fn), "edited by root\n");
}

TEST(SafeSave, OwnerThatCannotBeKeptMeansWritingInPlace) {
  if (!qvtest::is_root()) GTEST_SKIP() << "needs root to make a file of another user";
  TempDir dir;
  std::string fn = dir.file("roots");
  qvtest::write_bytes(fn, ORIGINAL);
  ::chmod(fn.c_str(), 0666);
  qvtest::give_to_child_user(dir.path);  // the child may make files here, but not give them to root
  ino_t inode = inode_of(fn);
  int rc = qvtest::run_in_child({.unprivileged = true}, [&] {
    return save_lines(fn, {"written by nobody"}) == IO_OK ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
  struct stat st{};
  ::stat(fn.c_str(), &st);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(inode_of(fn), inode);
  EXPECT_EQ(qvtest::read_bytes(fn), "written by nobody\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"roots"});
}

// A full disk: the file size limit stops the writes (SIGXFSZ ignored, so write
// fails with EFBIG). Small texts fail when the stream is flushed at close,
// large ones while the lines are written.
TEST(SafeSave, FullDiskLeavesTheOriginalByteForByte) {
  struct Case { const char* what; int lines; int expected_status; };
  const Case cases[] = {{"fails at close", 4, IO_ERROR}, {"fails while writing", 5000, IO_ERROR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string fn = dir.file("big");
    qvtest::write_bytes(fn, ORIGINAL);
    int rc = qvtest::run_in_child({.file_size_limit = 64}, [&] {
      std::vector<std::string> lines(static_cast<size_t>(c.lines), std::string(40, 'n'));
      return save_lines(fn, lines) == c.expected_status ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(qvtest::read_bytes(fn), ORIGINAL);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"big"});
  }
}

// In a directory the user cannot write no temporary file can be made: a
// writable file is written in place, anything else fails and changes nothing.
TEST(SafeSave, ReadOnlyDirectory) {
  TempDir dir;
  std::string ro = dir.file("locked");
  ::mkdir(ro.c_str(), 0755);
  std::string writable = ro + "/writable", readonly = ro + "/readonly", fresh = ro + "/fresh";
  qvtest::write_bytes(writable, ORIGINAL);
  qvtest::write_bytes(readonly, ORIGINAL);
  ::chmod(readonly.c_str(), 0444);
  qvtest::give_to_child_user(writable);
  qvtest::give_to_child_user(readonly);
  ::chmod(ro.c_str(), 0555);
  ino_t inode = inode_of(writable);
  int rc = qvtest::run_in_child({.unprivileged = true}, [&] {
    if (save_lines(writable, {"in place"}) != IO_OK) return 1;
    if (save_lines(readonly, {"nope"}) != IO_ERROR) return 2;
    if (save_lines(fresh, {"nope"}) != IO_ERROR) return 3;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(qvtest::read_bytes(writable), "in place\n");
  EXPECT_EQ(inode_of(writable), inode);
  EXPECT_EQ(qvtest::read_bytes(readonly), ORIGINAL);
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST(SafeSave, WriteErrorAfterWhichCloseDoesNotReplace) {
  TempDir dir;
  std::string fn = dir.file("f");
  qvtest::write_bytes(fn, ORIGINAL);
  ASSERT_EQ(ffwopen(fn.c_str()), IO_OK);
  ffputline("partial", 7);
  // Simulate the stream error a failing write leaves behind.
  ::close(::fileno(ffp));
  std::string big(100000, 'x');
  EXPECT_EQ(ffputline(big.data(), static_cast<int>(big.size())), IO_ERROR);
  EXPECT_EQ(ffclose(), IO_ERROR);
  EXPECT_EQ(qvtest::read_bytes(fn), ORIGINAL);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace qv
