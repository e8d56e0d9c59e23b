// readin and read-file: the buffer takes the file's lines and name, with the
// report on the message line and the line limit.
#include <gtest/gtest.h>

#include <string>

#include "files/files.h"
#include "support/tempfiles.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::TempDir;

// What the current buffer holds after readin: text, name, flags, window position and message, for
// files that are read whole, new, unreadable or locked by another. A test usually writes a file in
// dir, calls readin and compares; where a question will come, its answer is queued with
// qvtest::type before the call. The second argument of readin says whether to take the lock. Some
// tests go on to filesave, because the flags a read leaves decide whether a save asks first.
class ReadinTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::start_editor(); }
  TempDir dir;
};

TEST_F(ReadinTest, ReadsTheFileAndReportsTheCount) {
  struct Case { std::string bytes; std::string text; const char* msg; };
  // A last line without a line end counts as a line, and buffer_text gives it one. The NUL case
  // needs its length of 9 spelled out: built from a plain C string it would stop after "nul".
  const Case cases[] = {
      {"one\ntwo\nthree\n", "one\ntwo\nthree\n", "(Read 3 lines)"},
      {"only", "only\n", "(Read 1 line)"},
      {"", "", "(Read 0 lines)"},
      {std::string("nul\0byte\n", 9), std::string("nul\0byte\n", 9), "(Read 1 line)"},
  };
  for (const Case& c : cases) {
    std::string fn = dir.file("f");
    qvtest::write_bytes(fn, c.bytes);
    EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
    EXPECT_EQ(qvtest::buffer_text(), c.text);
    EXPECT_EQ(qvtest::message(), c.msg);
    EXPECT_STREQ(curbp->file_name, fn.c_str());
    EXPECT_EQ(curbp->flags & (BUF_CHANGED | BUF_TRUNCATED), 0);
    EXPECT_EQ(curwp->dot_line, lforw(curbp->header));
    EXPECT_EQ(curwp->top_line, lforw(curbp->header));
    // A mark kept from the old text would point at a line the read has replaced.
    EXPECT_EQ(curwp->mark_line, nullptr);
    EXPECT_TRUE(curwp->flags & REDRAW_HARD);
    EXPECT_TRUE(qvtest::lists_intact());
  }
}

TEST_F(ReadinTest, NewFileLeavesAnEmptyBufferTiedToTheName) {
  qvtest::set_text("old text\n");
  std::string fn = dir.file("new.txt");
  // STATUS_FALSE does not mean that nothing happened: the old text is gone and the name is set,
  // ready for a first save.
  EXPECT_EQ(readin(fn.c_str(), TRUE), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(New file)");
  EXPECT_EQ(qvtest::buffer_text(), "");
  EXPECT_STREQ(curbp->file_name, fn.c_str());
  EXPECT_FALSE(std::filesystem::exists(fn));
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST_F(ReadinTest, ChangedBufferIsKeptWhenDiscardingIsRefused) {
  qvtest::set_text("precious\n");
  curbp->flags |= BUF_CHANGED;
  std::string fn = dir.file("f");
  qvtest::write_bytes(fn, "other\n");
  // The answer to the question about discarding changes. It comes before anything is replaced, so
  // both the text and the empty file name survive a no.
  qvtest::type("n");
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_FALSE);
  EXPECT_EQ(qvtest::buffer_text(), "precious\n");
  EXPECT_STREQ(curbp->file_name, "");
}

// There is no limit on the lines of a file but memory.
TEST_F(ReadinTest, ALargeFileIsReadWhole) {
  std::string fn = dir.file("big");
  std::string bytes;
  for (int i = 0; i < 300002; ++i) bytes += "l" + std::to_string(i) + "\n";
  qvtest::write_bytes(fn, bytes);
  EXPECT_EQ(readin(fn.c_str(), FALSE), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Read 300002 lines)");
  EXPECT_FALSE(curbp->flags & BUF_TRUNCATED);
  // The line before the header is the last one. The loop ends at i = 300001, so its text is
  // "l300001", 7 characters.
  EXPECT_EQ(std::string(ltext(lback(curbp->header)), 7), "l300001");
  EXPECT_EQ(qvtest::buffer_text(), bytes);
}

TEST_F(ReadinTest, ATruncatedBufferStaysSoAndSaveAsksFirst) {
  // A directory cannot be read: the buffer is marked truncated.
  EXPECT_EQ(readin(dir.path.c_str(), FALSE), STATUS_FALSE);
  EXPECT_TRUE(curbp->flags & BUF_TRUNCATED);

  // Reading again does not clear the mark of a truncated buffer.
  std::string small = dir.file("small");
  qvtest::write_bytes(small, "x\n");
  EXPECT_EQ(readin(small.c_str(), FALSE), STATUS_TRUE);
  EXPECT_TRUE(curbp->flags & BUF_TRUNCATED);

  // filesave does not write an unchanged buffer, so without this flag it would never reach the
  // question.
  curbp->flags |= BUF_CHANGED;
  qvtest::type("n");
  EXPECT_EQ(filesave(FALSE, 1), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Aborted)");
  EXPECT_EQ(qvtest::read_bytes(small), "x\n");
  // The refused save left BUF_CHANGED set, so the same call asks again and this time writes.
  qvtest::type("y");
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Wrote 1 line)");
}

TEST_F(ReadinTest, ReadErrorReportsAndTruncates) {
  EXPECT_EQ(readin(dir.path.c_str(), FALSE), STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Cannot read file: Is a directory)");
  EXPECT_TRUE(curbp->flags & BUF_TRUNCATED);
}

// A file that is there but cannot be read is no new file: the empty buffer is
// marked truncated, so that a save asks before replacing the real contents.
TEST_F(ReadinTest, UnreadableFileIsAReadErrorNotANewFile) {
  std::string fn = dir.file("secret");
  qvtest::write_bytes(fn, "contents\n");
  ASSERT_EQ(::chmod(fn.c_str(), 0200), 0);
  // The child must own the file for mode 0200 to apply to it as owner, and it runs unprivileged
  // because root may read whatever the mode says.
  qvtest::give_to_child_user(fn);
  int rc = qvtest::run_in_child({.unprivileged = true}, [&] {
    // The child reports through its exit status; the number tells which check failed.
    if (readin(fn.c_str(), FALSE) != STATUS_FALSE) return 1;
    if (qvtest::message() != "(Cannot read file: Permission denied)") return 2;
    if (!(curbp->flags & BUF_TRUNCATED)) return 3;
    if (std::string(curbp->file_name) != fn) return 4;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  // Gives read permission back so that the parent can compare the contents even when it is not
  // root.
  ASSERT_EQ(::chmod(fn.c_str(), 0644), 0);
  EXPECT_EQ(qvtest::read_bytes(fn), "contents\n");
}

// Declining another's lock shows the file for viewing only.
TEST_F(ReadinTest, RefusedLockShowsTheFileInViewMode) {
  qvtest::set_text("kept\n");
  std::string fn = dir.file("theirs");
  qvtest::write_bytes(fn, "their text\n");
  // The lock has to be held: a lock file that nobody holds is taken over without a question, and
  // the "n" would go unused.
  qvtest::held_lock held(fn + ".lock~", "alice@elsewhere");
  qv::strncpy(curbp->file_name, "before", FILE_NAME_LEN - 1);
  qvtest::type("n");
  EXPECT_EQ(readin(fn.c_str(), TRUE), STATUS_TRUE);
  EXPECT_STREQ(curbp->file_name, fn.c_str());
  EXPECT_EQ(qvtest::buffer_text(), "their text\n");
  EXPECT_NE(curbp->modes & MODE_VIEW, 0);
  // No entry in the lock table, so a later lockrel has nothing of this file to remove.
  EXPECT_EQ(numlocks, 0);
  EXPECT_EQ(qvtest::read_bytes(fn + ".lock~"), "alice@elsewhere");
}

TEST_F(ReadinTest, OverriddenLockReadsAndLeavesTheOtherLock) {
  std::string fn = dir.file("theirs");
  qvtest::write_bytes(fn, "their text\n");
  qvtest::held_lock held(fn + ".lock~", "alice@elsewhere");
  qvtest::type("y");
  EXPECT_EQ(readin(fn.c_str(), TRUE), STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "their text\n");
  // Overriding reads the file for editing but does not make the lock ours; that is why lockrel
  // below succeeds and still leaves alice's file in place.
  EXPECT_EQ(numlocks, 0);
  EXPECT_EQ(lockrel(), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn + ".lock~"), "alice@elsewhere");
}

TEST_F(ReadinTest, ReadFileIsRestricted) {
  restflag = TRUE;
  qvtest::set_text("same\n");
  // No answers are queued for these commands: each is expected to refuse before it prompts for a
  // name.
  const command_function refused[] = {fileread, insfile, filefind, viewfile, filewrite, filename};
  for (command_function cmd : refused) {
    EXPECT_EQ(cmd(FALSE, 1), STATUS_FALSE);
    EXPECT_EQ(qvtest::message(), "(That command is RESTRICTED)");
  }
  EXPECT_EQ(qvtest::buffer_text(), "same\n");
  // save-file still works.
  std::string fn = dir.file("saved");
  // The name is set directly because filename, the command for it, is among those refused above.
  qv::strncpy(curbp->file_name, fn.c_str(), FILE_NAME_LEN - 1);
  curbp->flags |= BUF_CHANGED;
  EXPECT_EQ(filesave(FALSE, 1), STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(fn), "same\n");
}

}  // namespace
}  // namespace qv
