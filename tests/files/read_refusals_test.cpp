// Reads that must not hang or take all memory, and files that cannot be
// written said at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files/files.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::TempDir;

// Reads that are refused or cut short, checked through the message line, the buffer text and the
// flags of the current buffer. The paths cover devices and a directory, files with overlong lines,
// and files without write permission. SetUp starts the editor before each test; flinemax is a
// global that one test lowers, so TearDown puts FLINE_MAX back for the tests that follow.
class ReadRefusalsTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::start_editor(); }
  void TearDown() override { flinemax = FLINE_MAX; }
  TempDir dir;
};

TEST_F(ReadRefusalsTest, DevicesOtherThanNullAreRefusedLikeADirectory) {
  struct Case {
    const char* path;
    int status;
    const char* msg;
  };
  const Case cases[] = {
      {"/dev/zero", STATUS_FALSE, "(Cannot read file: Operation not supported)"},
      {"/dev/urandom", STATUS_FALSE, "(Cannot read file: Operation not supported)"},
      {"/", STATUS_FALSE, "(Cannot read file: Is a directory)"},
      {"/dev/null", STATUS_TRUE, "(Read 0 lines)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Text is put in first, so the empty buffer checked below shows that even a refused readin
    // drops the old lines.
    qvtest::set_text("kept?\n");
    EXPECT_EQ(readin(c.path, FALSE), c.status);
    EXPECT_EQ(qvtest::message(), c.msg);
    EXPECT_EQ(qvtest::buffer_text(), "");
    EXPECT_EQ((curbp->flags & BUF_TRUNCATED) != 0, c.status == STATUS_FALSE);
    // The mark outlives later reads: without this line /dev/null would still carry the one set for
    // "/".
    curbp->flags &= ~BUF_TRUNCATED;
    // insert-file refuses the same files.
    qvtest::set_text("base\n");
    // Inserting adds to the text, so "base" stays in every case: /dev/null succeeds but has no
    // lines to add.
    EXPECT_EQ(ifile(c.path), c.status);
    EXPECT_EQ(qvtest::buffer_text(), "base\n");
  }
  // A link to a device is the device.
  curbp->flags &= ~BUF_CHANGED;
  const std::string link = dir.file("zero");
  ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
  EXPECT_EQ(readin(link.c_str(), FALSE), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Cannot read file: Operation not supported)");
}

TEST_F(ReadRefusalsTest, NoLockFileIsMadeBesideAFileThatIsNotRegular) {
  // A link to a device, read for editing: no lock file beside it or beside
  // what it names.
  const std::string link = dir.file("zero");
  ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
  EXPECT_EQ(readin(link.c_str(), TRUE), STATUS_FALSE);
  EXPECT_NE(::access((link + ".lock~").c_str(), F_OK), 0);
  EXPECT_NE(::access("/dev/zero.lock~", F_OK), 0);
  // The counter-check: without it the test would also pass if readin took no locks at all.
  const std::string regular = dir.file("plain");
  qvtest::write_bytes(regular, "text\n");
  EXPECT_EQ(readin(regular.c_str(), TRUE), STATUS_TRUE);
  EXPECT_EQ(::access((regular + ".lock~").c_str(), F_OK), 0) << "a regular file is still locked";
  // TearDown only resets flinemax, so the lock taken for "plain" is released here.
  lockrel();
}

TEST_F(ReadRefusalsTest, ALineLongerThanALineCanHoldEndsTheRead) {
  const std::string fn = dir.file("long");
  qvtest::write_bytes(fn, "one\ntwo\n" + std::string(64, 'x') + "\nthree\n");
  // The third line has exactly 64 bytes, and a line of flinemax bytes still fits.
  flinemax = 64;
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Read 4 lines)");
  // One byte too many now: the two lines before it are kept, "three" is not reached, and the
  // status is still STATUS_TRUE.
  flinemax = 63;
  curbp->flags &= ~BUF_TRUNCATED;
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Line too long, Read 2 lines)");
  EXPECT_TRUE(curbp->flags & BUF_TRUNCATED);
  EXPECT_EQ(qvtest::buffer_text(), "one\ntwo\n");
  // The same for a line without a line end, longer than the reading piece.
  qvtest::write_bytes(fn, std::string(FILE_BUFFER_SIZE * 3, 'y'));
  // The line spans three pieces, so the limit must count its whole length and not that of one
  // piece. Nothing of the overlong line is kept, hence 0 lines.
  flinemax = FILE_BUFFER_SIZE * 2;
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Line too long, Read 0 lines)");
  flinemax = FILE_BUFFER_SIZE * 3;
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Read 1 line)");
  EXPECT_EQ(llength(lforw(curbp->header)), FILE_BUFFER_SIZE * 3);
}

TEST_F(ReadRefusalsTest, AFileNobodyMayWriteSaysSoAtRead) {
  struct Case {
    mode_t mode;
    bool not_writable;
    const char* msg;
  };
  const Case cases[] = {
      {0644, false, "(Read 1 line)"},
      {0444, true, "(Read 1 line, not writable)"},
      {0400, true, "(Read 1 line, not writable)"},
      {0200 | 0400, false, "(Read 1 line)"},
  };
  for (const Case& c : cases) {
    // Each round makes the file anew, since one left at 0444 by the round before could refuse the
    // new bytes.
    const std::string fn = dir.file("ro");
    ::unlink(fn.c_str());
    qvtest::write_bytes(fn, "text\n");
    ASSERT_EQ(::chmod(fn.c_str(), c.mode), 0);
    EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
    EXPECT_EQ(qvtest::message(), c.msg);
    EXPECT_EQ(curbp->disk.not_writable != 0, c.not_writable);
  }
}

}  // namespace
}  // namespace qv
