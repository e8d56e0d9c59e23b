// The abort key typed during long work stops it between two of its steps:
// macro lines, endless loops, repeated commands and keyboard macros played
// many times. What was done stays, the other typed keys stay queued.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "core/undo.h"
#include "display/display.h"
#include "input/input.h"
#include "macro/macro.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

class InterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::start_editor();
    catch_abort_key();
    clear_interrupt();
  }
  void TearDown() override {
    abort_poll = nullptr;
    clear_interrupt();
  }
};

int polls = 0;
// An abort that comes at the third look at the keyboard, after some work.
int third_poll() { return ++polls >= 3 ? TRUE : FALSE; }

int run_macro(const char* name, const std::string& text) {
  buffer* bp = bfind(name, TRUE, BUF_INVISIBLE);
  qvtest::set_text(text, bp);
  return dobuf(bp);
}

// Only x characters on one line, at least one of them.
::testing::AssertionResult only_xs(const std::string& text) {
  if (text.size() < 2 || text.back() != '\n' || text.find_first_not_of('x') != text.size() - 1)
    return ::testing::AssertionFailure() << text.substr(0, 40);
  return ::testing::AssertionSuccess();
}

TEST_F(InterruptTest, NothingTypedStopsNothingAndTakesNoKey) {
  qvtest::type("ab");
  EXPECT_EQ(interrupted(), FALSE);
  EXPECT_EQ(run_macro("[m]", "insert-string x\n"), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "x\n");
  EXPECT_EQ(tgetc(), 'a');
  EXPECT_EQ(tgetc(), 'b');
}

TEST_F(InterruptTest, AnEndlessWhileStopsAndTheOtherTypedKeysStay) {
  qvtest::type("a\x07" "b");
  EXPECT_EQ(run_macro("[m]", "!while TRUE\n  insert-string x\n!endwhile\n"), FALSE);
  EXPECT_EQ(qvtest::message(), "(Aborted)");
  EXPECT_EQ(tgetc(), 'a');
  EXPECT_EQ(tgetc(), 'b');
  EXPECT_TRUE(qvtest::mem.keys.empty());
  // Spent: the next command starts afresh.
  clear_interrupt();
  EXPECT_EQ(run_macro("[n]", "insert-string y\n"), TRUE);
}

TEST_F(InterruptTest, WhatAStoppedRunDidIsOneUndoStep) {
  qvtest::set_text("start\n");
  abort_poll = third_poll;
  polls = 0;
  undo_boundary(false);  // the run is one command, as from a key
  EXPECT_EQ(run_macro("[m]", "!while TRUE\n  insert-string x\n  newline\n!endwhile\n"), FALSE);
  const std::string done = qvtest::buffer_text();
  EXPECT_NE(done.find("x\nx\n"), std::string::npos) << done;
  EXPECT_EQ(undo_count(curbp), 1);
  clear_interrupt();
  undo_boundary(false);
  EXPECT_EQ(undo(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), "start\n");
  undo_boundary(false);
  EXPECT_EQ(redo(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::buffer_text(), done);
}

TEST_F(InterruptTest, WorkDoneStaysAndEveryLevelStops) {
  abort_poll = third_poll;
  // !force ignores the failure of the inner run, yet the outer loop stops too.
  buffer* inner = bfind("[inner]", TRUE, BUF_INVISIBLE);
  qvtest::set_text("!while TRUE\n  insert-string x\n!endwhile\n", inner);
  polls = 0;
  EXPECT_EQ(run_macro("[outer]", "!while TRUE\n  !force execute-buffer [inner]\n!endwhile\n"), FALSE);
  EXPECT_TRUE(only_xs(qvtest::buffer_text()));
  EXPECT_EQ(interrupted(), TRUE);  // until the command loop clears it
}

TEST_F(InterruptTest, HugeCountsStop) {
  const char* commands[] = {
      "2000000000 insert-string x",
      "2000000000 execute-buffer [empty]",
      "2000000000 newline",
      "2000000000 yank",
  };
  bfind("[empty]", TRUE, BUF_INVISIBLE);
  for (const char* cmd : commands) {
    SCOPED_TRACE(cmd);
    qvtest::set_text("");
    kinsert('x');
    abort_poll = third_poll;
    polls = 0;
    clear_interrupt();
    EXPECT_EQ(docmd(cmd), FALSE);
    EXPECT_GE(polls, 3);
  }
}

// ^U^U... ^X E of a recorded "x": the abort key ends the playback, which reads
// as that key, and the x's played so far stay.
TEST_F(InterruptTest, AKeyboardMacroPlayedManyTimesStops) {
  kbdm[0] = 'x';
  kbdend = kbdm + 1;
  ASSERT_EQ(ctlxe(TRUE, 2000000000), TRUE);
  qvtest::type("\x07q");
  long commands = 0;
  while (kbdmode == KBD_PLAY && commands < 100000000) {
    editcmd();
    ++commands;
  }
  EXPECT_EQ(kbdmode, KBD_STOP);
  EXPECT_LT(commands, 100000000);
  EXPECT_EQ(qvtest::message(), "(Aborted)");
  const std::string text = qvtest::buffer_text();
  EXPECT_TRUE(text.empty() || only_xs(text)) << text.substr(0, 40);
  EXPECT_EQ(tgetc(), 'q');
}

}  // namespace
}  // namespace qv
