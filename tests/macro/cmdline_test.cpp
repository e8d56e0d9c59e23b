// Command lines: numeric arguments, command names, arguments from the line.
#include <gtest/gtest.h>

#include <string>

#include "macro_fixture.h"

namespace {

using namespace qvtest;
using qv::FALSE;
using qv::TRUE;

// Runs single command lines through run_line and checks the returned status together with what the
// line did to the text, the dot or the message line. A line may begin with a count, then names a
// command, and the command takes its replies from the rest of the same line instead of from the
// keyboard.
class CmdLine : public ::testing::Test {
 protected:
  void SetUp() override {
    start_editor();
    qv::update(TRUE);  // the first update clears the screen
  }
};

// A leading number or function result becomes the command's count: &add 1 2 moves the dot 3
// characters, and 0 leaves it in place with success.
TEST_F(CmdLine, NumericArgumentBeforeTheCommandName) {
  const struct {
    const char* line;
    int offset;
  } cases[] = {
      {"3 forward-character", 3},
      {"forward-character", 1},
      {"&add 1 2 forward-character", 3},
      {"0 forward-character", 0},
  };
  for (const auto& c : cases) {
    set_text("abcdefgh\n");
    EXPECT_EQ(run_line(c.line), TRUE) << c.line;
    EXPECT_EQ(qv::curwp->dot_offset, c.offset) << c.line;
  }
}

TEST_F(CmdLine, NegativeCountsAreNoCommandNames) {
  set_text("abcdefgh\n");
  put_dot(1, 5);
  // The %m case shows that the value counts and not its spelling: a variable holding -3 is refused
  // as a literal -3 is.
  run_line("set %m -3");
  for (const char* line : {"-3 forward-character", "%m forward-character", "&neg 3 forward-character",
                           "no-such-command", ""}) {
    // Clears the last message, so each line has to produce its own.
    qv::mlerase();
    EXPECT_EQ(run_line(line), FALSE) << line;
    EXPECT_EQ(message(), "(No such Function)") << line;
    EXPECT_EQ(qv::curwp->dot_offset, 5) << line;
  }
}

// An unquoted argument ends at a space, so only a is taken from "a b". A tilde makes the next
// character literal, and one at the end of the line adds nothing. A function takes its arguments
// from the same line, so &cat joins "x " with the result of &add.
TEST_F(CmdLine, ArgumentsComeFromTheRestOfTheLine) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"insert-string \"a b\"", "a b\n"},
      {"insert-string a b", "a\n"},
      {"insert-string ~\"x", "\"x\n"},
      {"insert-string x~", "x\n"},
      {"insert-string &cat \"x \" &add 1 2", "x 3\n"},
      {"2 insert-string ab", "abab\n"},
  };
  for (const auto& c : cases) {
    set_text("");
    EXPECT_EQ(run_line(c.line), TRUE) << c.line;
    EXPECT_EQ(buffer_text(), c.text) << c.line;
  }
}

TEST_F(CmdLine, MissingSecondReplyIsEmptyAndTrue) {
  EXPECT_EQ(run_line("set %x"), TRUE);
  EXPECT_EQ(qv::gtusr("x"), std::string(""));
  EXPECT_EQ(qv::cmdstatus, TRUE);
}

TEST_F(CmdLine, StatusOfTheLastCommandLine) {
  run_line("execute-macro-7");
  EXPECT_EQ(qv::cmdstatus, FALSE);
  EXPECT_EQ(message(), "Macro not defined");
  char value[qv::STRING_LEN];
  // The value is read by pointing execstr at the text and calling macarg. Going through run_line
  // would run another command and replace the status under test.
  qv::execstr = "$status";
  qv::macarg(value);
  EXPECT_STREQ(value, "FALSE");
}

TEST_F(CmdLine, NestedCommandLinesFindTheirOwnRest) {
  // The procedure runs command lines of its own while the outer line waits.
  macro_buffer("*inner*", "insert-string in\n");
  set_text("");
  EXPECT_EQ(run_line("execute-procedure inner"), TRUE);
  EXPECT_EQ(buffer_text(), "in\n");
  // Inner and outer lines share this one global pointer, so it must be null again once the
  // outermost line ends.
  EXPECT_EQ(qv::execstr, nullptr);
}

TEST_F(CmdLine, ExecuteBufferRunsNTimesAndStopsAtAFailure) {
  macro_buffer("twice", "insert-string x\n");
  set_text("");
  EXPECT_EQ(run_line("3 execute-buffer twice"), TRUE);
  EXPECT_EQ(buffer_text(), "xxx\n");
  EXPECT_EQ(run_line("0 execute-buffer twice"), TRUE);
  EXPECT_EQ(buffer_text(), "xxx\n");
  EXPECT_EQ(run_line("execute-buffer nonesuch"), FALSE);
  EXPECT_EQ(message(), "No such buffer");
  macro_buffer("fails", "insert-string y\nexecute-macro-3\n");
  // The first pass inserts y and then fails on the undefined macro, so the other two passes do not
  // run and y appears once.
  EXPECT_EQ(run_line("3 execute-buffer fails"), FALSE);
  EXPECT_EQ(buffer_text(), "xxxy\n");
}

TEST_F(CmdLine, NumberedMacros) {
  macro_buffer("*Macro 07*", "insert-string seven\n");
  macro_buffer("*Macro 40*", "insert-string forty\n");
  set_text("");
  // The macro's number is padded to two digits in its buffer name. The second parameter is the
  // repeat count, and 0, tried further down, runs nothing and still succeeds.
  EXPECT_EQ(qv::cbuf7(FALSE, 1), TRUE);
  EXPECT_EQ(qv::cbuf40(TRUE, 2), TRUE);
  EXPECT_EQ(buffer_text(), "sevenfortyforty\n");
  EXPECT_EQ(qv::cbuf1(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "Macro not defined");
  EXPECT_EQ(qv::cbuf7(TRUE, 0), TRUE);
  EXPECT_EQ(buffer_text(), "sevenfortyforty\n");
}

TEST_F(CmdLine, ExecuteNamedCommandFromALine) {
  set_text("abc\n");
  EXPECT_EQ(run_line("2 execute-named-command forward-character"), TRUE);
  EXPECT_EQ(qv::curwp->dot_offset, 2);
  EXPECT_EQ(run_line("execute-named-command no-such"), FALSE);
  // The wording differs in case from the "(No such Function)" given for an unknown name at the
  // start of a line.
  EXPECT_EQ(message(), "(No such function)");
}

TEST_F(CmdLine, RepliesAreCutToTheirArea) {
  // A 40-character value into a 15-character buffer name reply.
  run_line("set %long 0123456789012345678901234567890123456789");
  macro_buffer("012345678901234", "insert-string found\n");
  set_text("");
  // The 40 digits are cut to the first 15, which is exactly the name of the buffer made above.
  EXPECT_EQ(run_line("execute-buffer %long"), TRUE);
  EXPECT_EQ(buffer_text(), "found\n");
}

}  // namespace
