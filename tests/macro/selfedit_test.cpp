// Macros that change or delete the buffer they run from.
#include <gtest/gtest.h>

#include <fstream>

#include "support/tempfiles.h"
#include "macro_fixture.h"

namespace {

using namespace qvtest;
using qv::FALSE;
using qv::TRUE;

// Runs macros whose commands grow, kill, refill or delete the very buffer their lines come from,
// and programs nested very deeply. The expected texts show that a run works on the lines as they
// stood when it began, so edits change the buffer but not the commands still to come.
class SelfEdit : public ::testing::Test {
 protected:
  void SetUp() override { start_editor(); }
};

TEST_F(SelfEdit, MacroGrowingItsOwnLineRunsWhatItRead) {
  set_text("insert-string abcdefghijklmnopqrstuvwxyz0123456789\ninsert-string z\n");
  EXPECT_EQ(qv::dobuf(qv::curbp), TRUE);
  // Both lines ran as they were when the run began; the text went in at dot.
  EXPECT_EQ(buffer_text(),
            "abcdefghijklmnopqrstuvwxyz0123456789zinsert-string "
            "abcdefghijklmnopqrstuvwxyz0123456789\ninsert-string z\n");
  EXPECT_TRUE(lists_intact());
}

TEST_F(SelfEdit, MacroKillingItsOwnLinesThenFailing) {
  // The count of 3 kills the first three lines with their newlines, leaving only last; x still
  // goes in because its line had been read before.
  set_text("3 kill-to-end-of-line\ninsert-string x\nexecute-macro-9\nlast\n");
  EXPECT_EQ(qv::dobuf(qv::curbp), FALSE);
  EXPECT_EQ(buffer_text(), "xlast\n");
  // The failing line was the third; the buffer has only one now.
  EXPECT_EQ(qv::curwp->dot_line, qv::lforw(qv::curbp->header));
  EXPECT_TRUE(lists_intact());
}

TEST_F(SelfEdit, FileDeletingItsOwnBuffer) {
  TempDir dir;
  const std::string ok = dir.file("gone.rc"), bad = dir.file("bad.rc");
  std::ofstream(ok) << "delete-buffer gone.rc\ninsert-string a\n";
  std::ofstream(bad) << "delete-buffer bad.rc\nexecute-macro-9\n";
  set_text("");
  EXPECT_EQ(qv::dofile(ok.c_str()), TRUE);
  // A failing file otherwise leaves its buffer in view mode, but here the buffer is already
  // deleted and must not come back.
  EXPECT_EQ(qv::dofile(bad.c_str()), FALSE);
  EXPECT_EQ(buffer_text(), "a\n");
  EXPECT_EQ(qv::bfind("gone.rc", FALSE, 0), nullptr);
  EXPECT_EQ(qv::bfind("bad.rc", FALSE, 0), nullptr);
  EXPECT_TRUE(lists_intact());
}

TEST_F(SelfEdit, StoringIntoTheRunningMacro) {
  qv::buffer* bp = macro_buffer("*Macro 02*", "2 store-macro\ninsert-string new\n!endm\ninsert-string old\n");
  set_text("");
  EXPECT_EQ(qv::cbuf2(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "old\n");
  // The first run stored the lines up to !endm here and inserted old from the text it had read;
  // the second runs the stored line.
  EXPECT_EQ(buffer_text(bp), "insert-string new\n");
  EXPECT_EQ(qv::cbuf2(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "oldnew\n");
}

TEST_F(SelfEdit, RecursiveMacroStopsWithAMessage) {
  macro_buffer("*rec*", "insert-string r\nexecute-procedure rec\n");
  set_text("");
  EXPECT_EQ(run_line("execute-procedure rec"), FALSE);
  EXPECT_EQ(message(), "%Macros nested too deeply");
  // Each level inserts one r before calling the next, so the text counts the levels that ran.
  EXPECT_EQ(buffer_text(), std::string(qv::MAX_MACRO_DEPTH, 'r') + "\n");
}

TEST_F(SelfEdit, DeeplyNestedFunctionsGiveError) {
  std::string line = "insert-string ";
  // Each &add takes the next one as its second argument, giving 5000 levels.
  for (int i = 0; i < 5000; ++i) line += "&add 1 ";
  line += "1";
  set_text("");
  qv::buffer* bp = macro_buffer("deep", line + "\n");
  // The innermost functions read "ERROR" (0) and the program goes on.
  EXPECT_EQ(qv::dobuf(bp), TRUE);
  const std::string text = buffer_text();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.find_first_not_of("0123456789"), text.size() - 1) << text;
}

}  // namespace
