// Lock files: taking, finding another holder, the lock table and its release,
// and the errors of the lock-file layer.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>

#include "display/display.h"
#include "files/files.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::message;
using qvtest::TempDir;

// Builds the text a lock file should hold, from the system's own answers and not from the lock
// code, so the tests have an independent value to compare with. The effective user must have a
// password database entry. User "ann" on host "box" gives "ann@box".
std::string me() {
  // One byte more than gethostname may fill, and zeroed, so the name stays terminated even if a
  // long one is cut at 64 bytes.
  char host[65] = "";
  ::gethostname(host, 64);
  return std::string(::getpwuid(::geteuid())->pw_name) + "@" + host;
}

// The memory terminal lets message() read what the lock code reports. The lock table is global, so
// it has to be emptied between tests.
class LockTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::install_memterm(24, 80); }
  // Runs before dir is destroyed, so our lock files still exist when the table is released.
  void TearDown() override { lockrel(); }
  TempDir dir;
};

TEST_F(LockTest, TakesAFreeLockWithUserAndHostReadableByAll) {
  std::string fn = dir.file("notes.txt");
  // A mask of 077 would cut a plain 0666 creation down to 0600, so the mode check below fails if
  // dolock leaves the mask in force.
  mode_t old = ::umask(077);
  EXPECT_EQ(dolock(fn.c_str()), nullptr);
  ::umask(old);
  std::string lk = fn + ".lock~";
  EXPECT_EQ(qvtest::read_bytes(lk), me());  // no line end
  struct stat st{};
  ASSERT_EQ(::stat(lk.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u);  // the creation mask is off for the lock
  EXPECT_EQ(undolock(fn.c_str()), nullptr);
  EXPECT_FALSE(std::filesystem::exists(lk));
  EXPECT_EQ(undolock(fn.c_str()), nullptr);  // already gone: not an error
}

TEST_F(LockTest, ReportsTheHolderOfAnotherLockFromItsFirst128Bytes) {
  std::string fn = dir.file("f");
  qvtest::held_lock held(fn + ".lock~", "alice@elsewhere");
  EXPECT_STREQ(dolock(fn.c_str()), "alice@elsewhere");
  qvtest::write_bytes(fn + ".lock~", std::string(200, 'h'));
  EXPECT_EQ(std::string(dolock(fn.c_str())), std::string(128, 'h'));
  EXPECT_EQ(qvtest::read_bytes(fn + ".lock~"), std::string(200, 'h'));  // untouched
}

// An empty lock file names no holder, so there is nobody to ask about: lockchk writes our own text
// into it and shows no message.
TEST_F(LockTest, EmptyLockFileIsTakenOverSilently) {
  std::string fn = dir.file("f");
  qvtest::write_bytes(fn + ".lock~", "");
  EXPECT_EQ(lockchk(fn.c_str()), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn + ".lock~"), me());
  EXPECT_EQ(message(), "");
}

TEST_F(LockTest, TableChecksEachFileOnceAndReleaseRemovesOurLocksOnly) {
  std::string a = dir.file("a"), b = dir.file("b");
  EXPECT_EQ(lockchk(a.c_str()), STATUS_TRUE);
  EXPECT_EQ(lockchk(b.c_str()), STATUS_TRUE);
  // Our own lock file is there now; a second check must not find it "in use".
  EXPECT_EQ(lockchk(a.c_str()), STATUS_TRUE);
  // Three checks but two files: the repeated name adds no second entry.
  EXPECT_EQ(numlocks, 2);
  // This lock never went through lockchk, so it is not in the table and the release must pass it
  // by.
  std::string other = dir.file("other.lock~");
  qvtest::write_bytes(other, "bob@host");
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_EQ(numlocks, 0);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"other.lock~"});
}

TEST_F(LockTest, LockNameThatIsNotARegularFileIsAnError) {
  std::string fn = dir.file("f");
  ::mkdir((fn + ".lock~").c_str(), 0755);
  // The failed check must not leave an entry, or a later release would try to remove something we
  // never made.
  EXPECT_EQ(lockchk(fn.c_str()), STATUS_ABORT);
  EXPECT_EQ(message(), "LOCK ERROR: not a regular file - Is a directory");
  EXPECT_EQ(numlocks, 0);
}

TEST_F(LockTest, SymbolicLinkAsLockFileIsNeverFollowed) {
  std::string fn = dir.file("f");
  std::string victim = dir.file("victim");
  // The victim is empty on purpose. An empty lock file is taken over, so following the link would
  // write our user and host into it, and the last check would see that.
  qvtest::write_bytes(victim, "");
  ASSERT_EQ(::symlink(victim.c_str(), (fn + ".lock~").c_str()), 0);
  EXPECT_EQ(lockchk(fn.c_str()), STATUS_ABORT);
  // Only the start is compared; the system's error text after the dash is left open.
  EXPECT_EQ(message().rfind("LOCK ERROR: not a regular file - ", 0), 0u) << message();
  EXPECT_EQ(qvtest::read_bytes(victim), "");
}

TEST_F(LockTest, OtherOpenFailuresCannotAccessTheLockFile) {
  std::string fn = dir.file("missing-dir/f");
  EXPECT_EQ(lockchk(fn.c_str()), STATUS_ABORT);
  EXPECT_EQ(message(), "LOCK ERROR: cannot access lock file - No such file or directory");
}

TEST_F(LockTest, HolderTextBeginningWithLockIsTakenForAnError) {
  std::string fn = dir.file("f");
  qvtest::held_lock held(fn + ".lock~", "LOCKSMITH@host");
  EXPECT_EQ(lock(fn.c_str()), STATUS_ABORT);
  EXPECT_EQ(message().rfind("LOCKSMITH@host - ", 0), 0u) << message();
}

TEST_F(LockTest, WithoutWritePermissionTheFileIsEditedWithoutALock) {
  std::string sub = dir.file("ro");
  ::mkdir(sub.c_str(), 0555);
  std::string fn = sub + "/f";
  int rc = qvtest::run_in_child({.unprivileged = true}, [&] {
    // Null here means "go ahead", just as for a lock that was taken, so the caller cannot tell the
    // two apart. Each step returns its own number, and rc then names the one that failed.
    if (dolock(fn.c_str()) != nullptr) return 1;
    if (lockchk(fn.c_str()) != STATUS_TRUE) return 2;
    if (lockrel() != STATUS_TRUE) return 3;  // nothing to remove is no error
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(std::filesystem::exists(fn + ".lock~"));
}

TEST_F(LockTest, HundredAndFirstFileIsRefused) {
  for (int i = 0; i < NLOCKS; ++i) {
    std::string fn = dir.file("f" + std::to_string(i));
    ASSERT_EQ(lockchk(fn.c_str()), STATUS_TRUE);
  }
  std::string last = dir.file("one-too-many");
  // The refusal comes before any lock file is created, so nothing is left on disk that the table
  // does not know of.
  EXPECT_EQ(lockchk(last.c_str()), STATUS_ABORT);
  EXPECT_EQ(message(), "LOCK ERROR: Lock table full");
  EXPECT_FALSE(std::filesystem::exists(last + ".lock~"));
  // A file of the table still passes.
  EXPECT_EQ(lockchk(dir.file("f7").c_str()), STATUS_TRUE);
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_TRUE(dir.entries().empty());  // every lock file is gone
}

// Only the lock file this editor holds is removed: one put in its place
// (another editor's, or anything else) stays.
TEST_F(LockTest, ALockFileThatReplacedOursIsLeftAlone) {
  std::string fn = dir.file("f");
  ASSERT_EQ(lockchk(fn.c_str()), STATUS_TRUE);
  std::string lk = fn + ".lock~";
  ::unlink(lk.c_str());
  ::mkdir(lk.c_str(), 0755);
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_EQ(numlocks, 0);
  struct stat st;
  EXPECT_EQ(::stat(lk.c_str(), &st), 0);
  ::rmdir(lk.c_str());
  ASSERT_EQ(lockchk(fn.c_str()), STATUS_TRUE);
  ::unlink(lk.c_str());
  qvtest::write_bytes(lk, "bob@there");
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(lk), "bob@there");
}

// A lock file whose advisory lock nobody holds was left by an editor that is
// gone: it is taken over without a question, and named in the message.
TEST_F(LockTest, AStaleLockIsTakenOverWithoutAQuestion) {
  std::string fn = dir.file("f");
  qvtest::write_bytes(fn + ".lock~", "carol@gone\x01");
  EXPECT_EQ(lockchk(fn.c_str()), STATUS_TRUE);
  EXPECT_EQ(message(), "(Stale lock of carol@gone? taken over)");
  EXPECT_EQ(numlocks, 1);
  EXPECT_NE(qvtest::read_bytes(fn + ".lock~"), "carol@gone\x01");
  // Held now: a second editor (another descriptor) finds it in use.
  EXPECT_NE(dolock(fn.c_str()), nullptr);
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_FALSE(qvtest::file_exists(fn + ".lock~"));
}

// A link and its target share one lock, beside the target.
TEST_F(LockTest, ALinkAndItsTargetShareTheLock) {
  std::string target = dir.file("target");
  std::string link = dir.file("link");
  qvtest::write_bytes(target, "t\n");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(lockchk(link.c_str()), STATUS_TRUE);
  EXPECT_TRUE(qvtest::file_exists(target + ".lock~"));
  EXPECT_FALSE(qvtest::file_exists(link + ".lock~"));
  EXPECT_NE(dolock(target.c_str()), nullptr);  // in use
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_FALSE(qvtest::file_exists(target + ".lock~"));
}

}  // namespace
}  // namespace qv
