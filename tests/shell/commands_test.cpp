// The shell commands on the in-memory terminal: replies come from command lines
// (docmd), children really run through the shell, work files go to a private
// TMPDIR and the current directory is a scratch one.
#include "shell/shell.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "macro/macro.h"
#include "support/editor.h"
#include "support/memterm.h"
#include "support/tempfiles.h"

namespace {

using qvtest::mem;
using qv::TRUE;
using qv::FALSE;

// Each test gets two fresh directories, one for work files and one as the current directory, so a
// file left in the wrong place can be noticed.
class ShellCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set again for every test, which also undoes the change made by the test with an unusable
    // TMPDIR.
    setenv("TMPDIR", tmp.c_str(), 1);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    qvtest::start_editor();
  }
  // The directories are removed when the members are destroyed, after this call, so the process
  // must have left them by then. The empty branch merely uses up the result of chdir.
  void TearDown() override {
    if (chdir("/") != 0) {
    }
  }
  // Names the work files still present in TMPDIR. Names that begin with a dot are passed over,
  // which drops "." and ".."; a directory that cannot be opened gives an empty list.
  std::vector<std::string> tmp_files() {
    std::vector<std::string> v;
    if (DIR* d = opendir(tmp.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') v.push_back(e->d_name);
      closedir(d);
    }
    return v;
  }
  qvtest::TempDir dir_made{"qvsh"}, tmp_made{"qvshtmp"};  // removed when the test ends
  // These are copied from the members above, so they must be declared after them: members are
  // initialised in order of declaration.
  const std::string dir = dir_made.path, tmp = tmp_made.path;
};

TEST_F(ShellCommands, RestrictedModeRefusesEveryoneButSuspend) {
  qvtest::set_text("text\n");
  qv::restflag = TRUE;
  for (auto cmd : {qv::spawncli, qv::spawn, qv::execprg, qv::pipecmd, qv::filter}) {
    qvtest::press("\"echo nothing\" RET");
    EXPECT_EQ(cmd(FALSE, 1), qv::STATUS_FALSE);
    EXPECT_EQ(qvtest::message(), "(That command is RESTRICTED)");
    EXPECT_EQ(mem.keys.size(), 13u);  // no prompt was shown
    // A refused command reads nothing, so its keys would add to those of the next one. The message
    // is erased for the same reason: the next command has to put up its own.
    mem.keys.clear();
    qv::mlerase();
  }
  EXPECT_EQ(qvtest::buffer_text(), "text\n");
  // The pipe command was refused before it could make its output buffer.
  EXPECT_EQ(qv::bfind("command", FALSE, 0), nullptr);
}

TEST_F(ShellCommands, FilterRefusedInViewMode) {
  qvtest::set_text("text\n");
  qv::curbp->modes |= qv::MODE_VIEW;
  EXPECT_EQ(qv::docmd("filter-buffer \"tr a-z A-Z\""), qv::STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Key illegal in VIEW mode)");
  EXPECT_EQ(qvtest::buffer_text(), "text\n");
}

TEST_F(ShellCommands, FilterReplacesTheTextKeepsTheFileNameAndMarksChanged) {
  qvtest::set_text("hello\nworld\n");
  // The filter's result comes back through a work file, whose name must not replace this one.
  qv::strncpy(qv::curbp->file_name, "notes.txt", qv::FILE_NAME_LEN - 1);
  EXPECT_EQ(qv::docmd("filter-buffer \"tr a-z A-Z\""), qv::STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "HELLO\nWORLD\n");
  EXPECT_STREQ(qv::curbp->file_name, "notes.txt");
  EXPECT_TRUE(qv::curbp->flags & qv::BUF_CHANGED);
  // A child may have written over the display, so the whole screen has to be drawn again.
  EXPECT_TRUE(qv::sgarbf);
  EXPECT_TRUE(tmp_files().empty());
  // Nothing was written in the current directory.
  EXPECT_FALSE(std::ifstream(dir + "/fltinp").good());
  EXPECT_FALSE(std::ifstream(dir + "/fltout").good());
  EXPECT_TRUE(qvtest::lists_intact());
}

// No output is a valid result here. The next test has no output either but keeps its text, so the
// filter cannot judge success by whether the output is empty.
TEST_F(ShellCommands, FilterWithNoOutputEmptiesTheBuffer) {
  qvtest::set_text("some\ntext\n");
  EXPECT_EQ(qv::docmd("filter-buffer true"), qv::STATUS_TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "");
  EXPECT_TRUE(qv::curbp->flags & qv::BUF_CHANGED);
}

TEST_F(ShellCommands, FilterThatCannotRunLeavesTheBuffer) {
  qvtest::set_text("keep me\n");
  qv::strncpy(qv::curbp->file_name, "keep.txt", qv::FILE_NAME_LEN - 1);
  // The command that could not be run shows only in the message; the status is still TRUE.
  EXPECT_EQ(qv::docmd("filter-buffer qv-no-such-command-at-all"), qv::STATUS_TRUE);
  EXPECT_EQ(qvtest::message(), "(Execution failed)");
  EXPECT_EQ(qvtest::buffer_text(), "keep me\n");
  EXPECT_STREQ(qv::curbp->file_name, "keep.txt");
  EXPECT_FALSE(qv::curbp->flags & qv::BUF_CHANGED);
  EXPECT_TRUE(tmp_files().empty());
}

TEST_F(ShellCommands, FilterWithoutAWorkFileFails) {
  qvtest::set_text("text\n");
  // Work files cannot be created in a directory that does not exist. Unlike a failed execution,
  // this gives a FALSE status.
  setenv("TMPDIR", "/nonexistent-qv-dir/deeper", 1);
  EXPECT_EQ(qv::docmd("filter-buffer \"tr a-z A-Z\""), qv::STATUS_FALSE);
  EXPECT_EQ(qvtest::message(), "(Cannot write filter file)");
  EXPECT_EQ(qvtest::buffer_text(), "text\n");
}

// The second run starts in the "command" window and must replace the first output instead of
// adding to it or opening a third window. The user's file of the same name in the current
// directory must survive, as the output travels through TMPDIR.
TEST_F(ShellCommands, PipeCommandTwiceLeavesOneViewBufferWithTheSecondOutput) {
  { std::ofstream(dir + "/command") << "the user's own file\n"; }
  EXPECT_EQ(qv::docmd("pipe-command \"printf 'x\\n'\""), qv::STATUS_TRUE);
  EXPECT_EQ(qv::docmd("pipe-command \"printf 'a\\nb\\n'\""), qv::STATUS_TRUE);
  // With FALSE the lookup does not create a missing buffer, so a null result shows that the
  // command made none.
  qv::buffer* bp = qv::bfind("command", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(qv::curbp, bp);
  EXPECT_EQ(qvtest::buffer_text(bp), "a\nb\n");
  EXPECT_TRUE(bp->modes & qv::MODE_VIEW);
  EXPECT_EQ(bp->window_count, 1);
  int windows = 0;
  for (qv::window* wp = qv::wheadp; wp; wp = wp->next) ++windows;
  EXPECT_EQ(windows, 2);  // "main" and "command"
  EXPECT_EQ(qvtest::read_bytes(dir + "/command"), "the user's own file\n");
  EXPECT_TRUE(tmp_files().empty());
  EXPECT_TRUE(qvtest::lists_intact());
}

// The same command run while "command" is displayed in the other window: the old output is
// replaced and there are still two windows at the end.
TEST_F(ShellCommands, PipeCommandFromAnotherWindowKeepsOnlyTheCurrentOne) {
  EXPECT_EQ(qv::docmd("pipe-command \"echo one\""), qv::STATUS_TRUE);
  ASSERT_EQ(qv::curbp, qv::bfind("command", FALSE, 0));
  ASSERT_EQ(qv::nextwind(FALSE, 1), qv::STATUS_TRUE);  // to the window onto "main"
  ASSERT_STREQ(qv::curbp->name, "main");
  EXPECT_EQ(qv::docmd("pipe-command \"echo two\""), qv::STATUS_TRUE);
  qv::buffer* bp = qv::bfind("command", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(qvtest::buffer_text(bp), "two\n");
  int windows = 0;
  for (qv::window* wp = qv::wheadp; wp; wp = wp->next) ++windows;
  EXPECT_EQ(windows, 2);
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST_F(ShellCommands, FilterOnAChangedBufferAsksAndNoLeavesItAsItWas) {
  qvtest::set_text("changed text\n");
  // set_text leaves the buffer unmarked, which is why the other filter tests are asked nothing.
  qv::curbp->flags |= qv::BUF_CHANGED;
  // The command line supplies the filter's argument, but the question about the changes reads a
  // key from the terminal.
  qvtest::type("n");
  EXPECT_EQ(qv::docmd("filter-buffer \"tr a-z A-Z\""), qv::STATUS_TRUE);
  EXPECT_TRUE(mem.keys.empty());  // the question was asked and answered
  // Declining is reported like a command that could not run, again with a TRUE status.
  EXPECT_EQ(qvtest::message(), "(Execution failed)");
  EXPECT_EQ(qvtest::buffer_text(), "changed text\n");
  EXPECT_TRUE(qv::curbp->flags & qv::BUF_CHANGED);
  EXPECT_TRUE(tmp_files().empty());
}

TEST_F(ShellCommands, ShellCommandFromACommandLineDoesNotWait) {
  // A key that would be swallowed if the command paused for one.
  qvtest::type("q");
  EXPECT_EQ(qv::docmd("shell-command \"echo ran >ran.txt\""), qv::STATUS_TRUE);
  EXPECT_EQ(qvtest::read_bytes(dir + "/ran.txt"), "ran\n");
  EXPECT_EQ(mem.keys.size(), 1u);  // no key was read
  EXPECT_TRUE(qv::sgarbf);
}

// Other keys are read and ignored until a space or return arrives: from "xy SPC z" the first three
// go and z is left for the editor.
TEST_F(ShellCommands, ExecuteProgramWaitsForSpaceOrReturnEvenFromACommandLine) {
  for (const char* keys : {"xy SPC z", "ab RET z"}) {
    // The z from the first round is still queued and must not come before the second script.
    mem.keys.clear();
    qvtest::press(keys);
    EXPECT_EQ(qv::docmd("execute-program \"echo ran >ran.txt\""), qv::STATUS_TRUE);
    EXPECT_EQ(qvtest::read_bytes(dir + "/ran.txt"), "ran\n");
    // Ends the test if the queue is empty, since front() below needs an element.
    ASSERT_EQ(mem.keys.size(), 1u) << keys;  // read up to the space or return
    EXPECT_EQ(mem.keys.front(), 'z');
    bool shown = false;
    // The row of the pause text depends on what was shown before it, so all 24 rows are searched.
    for (int r = 0; r < 24; ++r) shown = shown || qvtest::screen_row(r).find("(End)") != std::string::npos;
    EXPECT_TRUE(shown);
  }
}

}  // namespace
