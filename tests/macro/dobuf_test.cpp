// Running macro buffers: directives, labels, loops, store mode and errors.
#include <gtest/gtest.h>

#include <string>

#include "macro_fixture.h"

namespace {

using namespace qvtest;
using qv::FALSE;
using qv::TRUE;

// Every test gets a freshly started editor with an empty current buffer. The macros run from a
// buffer of their own and write into the current one with insert-string, so buffer_text() tells
// which lines ran and in what order.
class Dobuf : public ::testing::Test {
 protected:
  void SetUp() override {
    start_editor();
    set_text("");
    qv::update(TRUE);  // the first update clears the screen
  }
};

// One macro and its visible effect. An untouched buffer reads back as "", and a single inserted
// string gains the newline of its line, so inserting a and then c gives "ac\n".
struct FlowCase {
  const char* name;
  const char* macro;
  const char* text;  // what "main" holds afterwards
};

TEST_F(Dobuf, ControlFlow) {
  // Each expected text is a trace of the run. In "nested loops break the inner one", %i goes 0, 1
  // and for each the inner loop inserts %i%j with %j at 0 and 1 before !break ends it at 2: 00,
  // 01, 10, 11. The outer loop must go on after that !break, or only 0001 would appear.
  const FlowCase cases[] = {
      {"if true", "!if TRUE\ninsert-string a\n!else\ninsert-string b\n!endif\ninsert-string c\n", "ac\n"},
      {"if false", "!if FALSE\ninsert-string a\n!else\ninsert-string b\n!endif\ninsert-string c\n", "bc\n"},
      {"nested if in skipped block",
       "!if F\n insert-string a\n !if T\n  insert-string b\n !else\n  insert-string c\n !endif\n"
       " insert-string d\n!else\n insert-string e\n!endif\ninsert-string f\n",
       "ef\n"},
      {"nested else in running block",
       "!if T\n!if F\ninsert-string a\n!else\ninsert-string b\n!endif\ninsert-string c\n!endif\n", "bc\n"},
      {"while counts",
       "set %i 0\n!while &les %i 3\n  insert-string %i\n  set %i &add %i 1\n!endwhile\ninsert-string .\n",
       "012.\n"},
      {"while with break",
       "set %i 0\n!while TRUE\n !if &equ %i 3\n  !break\n !endif\n insert-string %i\n"
       " set %i &add %i 1\n!endwhile\ninsert-string done\n",
       "012done\n"},
      {"nested loops break the inner one",
       "set %i 0\n!while &les %i 2\n set %j 0\n !while T\n  !if &equ %j 2\n   !break\n  !endif\n"
       "  insert-string &cat %i %j\n  set %j &add %j 1\n !endwhile\n set %i &add %i 1\n!endwhile\n",
       "00011011\n"},
      {"while in a skipped if is jumped whole",
       "!if F\n!while T\ninsert-string a\n!endwhile\n!endif\ninsert-string b\n", "b\n"},
      {"while false runs nothing", "!while 0\ninsert-string a\n!endwhile\ninsert-string b\n", "b\n"},
      {"goto loops upwards",
       "set %i 0\n*loop\ninsert-string %i\nset %i &add %i 1\n!if &les %i 3\n!goto loop\n!endif\n", "012\n"},
      {"goto forwards skips lines", "!goto end\ninsert-string a\n*end\ninsert-string b\n", "b\n"},
      {"label is compared for its own length", "!goto loop\ninsert-string a\n*loop2\ninsert-string b\n", "b\n"},
      {"goto in a skipped block does nothing", "!if F\n!goto x\n!endif\ninsert-string a\n*x\ninsert-string b\n",
       "ab\n"},
      {"return in a loop ends at once",
       "!while T\ninsert-string a\n!return\ninsert-string b\n!endwhile\ninsert-string c\n", "a\n"},
      {"return in a skipped block does nothing", "!if F\n!return\n!endif\ninsert-string a\n", "a\n"},
      {"force ignores a failure", "!force execute-macro-9\ninsert-string a\n", "a\n"},
      {"comments and labels are skipped", "; a comment\n\n   ;indented\n*label\ninsert-string a\n", "a\n"},
      {"directives match by prefix", "!iffy F\ninsert-string a\n!endif\ninsert-string b\n", "b\n"},
      {"an indented label still skips", "  *here\ninsert-string a\n", "a\n"},
  };
  for (const FlowCase& c : cases) {
    set_text("");
    EXPECT_EQ(run_macro(c.macro), TRUE) << c.name << ": " << message();
    EXPECT_EQ(buffer_text(), c.text) << c.name;
    // Several cases leave a block without reaching its !endif or !endwhile, for example a !break
    // inside an !if. The level must still be back at 0, so that nothing of one run carries over
    // into the next macro.
    EXPECT_EQ(qv::execlevel, 0) << c.name;
  }
}

TEST_F(Dobuf, TruthOfIfValues) {
  // Non-zero numbers count as true, negative ones too. A word that is neither a number nor a truth
  // value is false, and so is "false" in small letters.
  const struct {
    const char* value;
    bool runs;
  } cases[] = {
      {"FALSE", false}, {"0", false}, {"F", false}, {"abc", false}, {"false", false},
      {"TRUE", true},   {"1", true},  {"T", true},  {"5", true},    {"-2", true},
  };
  for (const auto& c : cases) {
    set_text("");
    const std::string macro = std::string("!if ") + c.value + "\ninsert-string x\n!endif\n";
    // Skipping the block is no failure: the status is TRUE for both outcomes, even for a value
    // such as abc.
    EXPECT_EQ(run_macro(macro), TRUE);
    EXPECT_EQ(buffer_text(), c.runs ? "x\n" : "") << c.value;
  }
}

// Loops are matched before the first line runs. Three of the macros have a good insert-string
// ahead of the fault, yet the buffer must stay empty.
TEST_F(Dobuf, ScanErrorsRunNothing) {
  const struct {
    const char* macro;
    const char* message;
  } cases[] = {
      {"insert-string a\n!while T\ninsert-string b\n", "%!WHILE with no matching !ENDWHILE in '[test]'"},
      {"insert-string a\n!endwhile\n", "%!ENDWHILE with no preceding !WHILE in '[test]'"},
      {"insert-string a\n!break\n", "%!BREAK outside of any !WHILE loop"},
      {"insert-string a\n!while T\n!endwhile\n!endwhile\n", "%!ENDWHILE with no preceding !WHILE in '[test]'"},
  };
  for (const auto& c : cases) {
    set_text("");
    EXPECT_EQ(run_macro(c.macro), FALSE) << c.macro;
    EXPECT_EQ(message(), c.message) << c.macro;
    EXPECT_EQ(buffer_text(), "") << c.macro;
  }
}

// Unlike the loop errors, these come up only when the faulty line is reached. The a inserted
// earlier therefore stays, while a line after the fault does not run.
TEST_F(Dobuf, RunErrors) {
  const struct {
    const char* macro;
    const char* message;
  } cases[] = {
      {"insert-string a\n!goto nowhere\ninsert-string b\n", "%No such label"},
      {"insert-string a\n!bogus\ninsert-string b\n", "%Unknown Directive"},
      // A label line shorter than the label does not match it.
      {"*lo\ninsert-string a\n!goto loop\n", "%No such label"},
      // A label must start in the first column to be found.
      {" *x\ninsert-string a\n!goto x\n", "%No such label"},
  };
  for (const auto& c : cases) {
    set_text("");
    EXPECT_EQ(run_macro(c.macro), FALSE) << c.macro;
    EXPECT_EQ(message(), c.message) << c.macro;
    EXPECT_EQ(buffer_text(), "a\n") << c.macro;
  }
}

TEST_F(Dobuf, FailingLineIsLeftAtDotOfTheMacroBuffer) {
  // No window shows this buffer, so the failing line has to be recorded in the dot of the buffer
  // itself.
  qv::buffer* bp = macro_buffer("[fail]", "insert-string a\n  execute-macro-9\ninsert-string b\n");
  EXPECT_EQ(qv::dobuf(bp), FALSE);
  EXPECT_EQ(message(), "Macro not defined");
  EXPECT_EQ(buffer_text(), "a\n");
  // The header is the ring's end mark and holds no text: one step from it is line one, two steps
  // the failing line two. The offset is 0 although that line is indented.
  EXPECT_EQ(bp->dot_line, lforw(lforw(bp->header)));
  EXPECT_EQ(bp->dot_offset, 0);
  EXPECT_EQ(qv::execlevel, 0);
  EXPECT_TRUE(lists_intact());
}

// Here the buffer runs itself while it is on screen, so the dot that counts is the window's. The a
// that line one inserts adds no line, so two steps from the header still reach the failing line.
TEST_F(Dobuf, FailingLineInAShownBufferMovesItsWindowDot) {
  set_text("insert-string a\nexecute-macro-9\n");
  qv::buffer* bp = qv::curbp;
  EXPECT_EQ(qv::dobuf(bp), FALSE);
  EXPECT_EQ(qv::curwp->dot_line, lforw(lforw(bp->header)));
  EXPECT_EQ(qv::curwp->dot_offset, 0);
  EXPECT_NE(qv::curwp->flags & qv::REDRAW_HARD, 0);
  EXPECT_TRUE(lists_intact());
}

TEST_F(Dobuf, StoreProcedureDropsCommentsAndIndentation) {
  const char* macro =
      "store-procedure greet\n"
      "; a comment, not stored\n"
      "   insert-string hello\n"
      "\n"
      "!if T\n"
      "*label\n"
      "!endif\n"
      "!endm\n"
      "insert-string after\n";
  EXPECT_EQ(run_macro(macro), TRUE);
  EXPECT_EQ(buffer_text(), "after\n");
  qv::buffer* bp = qv::bfind("*greet*", FALSE, 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_NE(bp->flags & qv::BUF_INVISIBLE, 0);
  // Directives and labels are stored as text and not acted on, so the !if waits for the procedure
  // to run. Comments, blank lines and leading spaces are gone, and !endm itself is not kept.
  EXPECT_EQ(buffer_text(bp), "insert-string hello\n!if T\n*label\n!endif\n");
  // Both must be cleared by !endm, since "insert-string after" has to run and not be stored as
  // well.
  EXPECT_FALSE(qv::mstore);
  EXPECT_EQ(qv::bstore, nullptr);
  set_text("");
  // The leading number is a repeat count, so the stored hello goes in twice.
  EXPECT_EQ(run_line("2 execute-procedure greet"), TRUE);
  EXPECT_EQ(buffer_text(), "hellohello\n");
  EXPECT_TRUE(lists_intact());
}

TEST_F(Dobuf, StoreMacroByNumberAndItsErrors) {
  EXPECT_EQ(run_macro("5 store-macro\ninsert-string five\n!endm\n"), TRUE);
  EXPECT_EQ(run_line("execute-macro-5"), TRUE);
  EXPECT_EQ(buffer_text(), "five\n");
  // Storing again replaces the old text.
  EXPECT_EQ(run_macro("5 store-procedure\ninsert-string new\n!endm\n"), TRUE);
  EXPECT_EQ(buffer_text(qv::bfind("*Macro 05*", FALSE, 0)), "insert-string new\n");

  // The last name has fifteen letters. With the two stars that stored procedures carry it comes to
  // 17 bytes, more than a buffer name holds, and must simply not be found.
  const struct {
    const char* line;
    const char* message;
  } errors[] = {
      {"store-macro", "No macro specified"},
      {"0 store-macro", "Macro number out of range"},
      {"41 store-macro", "Macro number out of range"},
      {"execute-procedure nothing", "No such procedure"},
      {"execute-procedure abcdefghijklmno", "No such procedure"},
  };
  for (const auto& e : errors) {
    EXPECT_EQ(run_line(e.line), FALSE) << e.line;
    EXPECT_EQ(message(), e.message) << e.line;
  }
  // A refused store must not leave store mode on, or the next macro's lines would be stored
  // instead of run.
  EXPECT_FALSE(qv::mstore);
}

TEST_F(Dobuf, DebugShowsEachLineLiterallyAndAbortStops) {
  qv::macbug = TRUE;
  // One key is enough for this two-line macro because the comment line does not stop for one.
  type("x");  // any key goes on
  qv::abortc = 0x147;
  EXPECT_EQ(run_macro("; comments are not shown\ninsert-string 5%d\n"), TRUE);
  EXPECT_EQ(buffer_text(), "5%d\n");
  EXPECT_EQ(message(), "<<<[test]:0:insert-string 5%d>>>");
  EXPECT_TRUE(qv::macbug);

  set_text("");
  press("^G");  // the abort key
  EXPECT_EQ(run_macro("insert-string a\ninsert-string b\n"), FALSE);
  EXPECT_EQ(message(), "(Macro aborted)");
  // The key is asked for before the shown line runs, so aborting at the first line leaves nothing
  // inserted.
  EXPECT_EQ(buffer_text(), "");

  set_text("");
  // Only one key is queued for two lines: the second must run without asking.
  press("ESC");  // the meta key ends debugging and goes on
  EXPECT_EQ(run_macro("insert-string a\ninsert-string b\n"), TRUE);
  EXPECT_EQ(buffer_text(), "ab\n");
  EXPECT_FALSE(qv::macbug);
}

TEST_F(Dobuf, DebugTextIsCutToItsArea) {
  qv::macbug = TRUE;
  type("x");
  // Percent signs would be taken as formats if the line were ever used as one; 200 of them also
  // make the line long enough to test the cut.
  const std::string longline = "insert-string " + std::string(200, '%');
  EXPECT_EQ(run_macro(longline + "\n"), TRUE);
  EXPECT_LT(std::string(qv::outline).size(), static_cast<std::size_t>(qv::STRING_LEN));
  // The 26 characters are "<<<", "[test]", ":0:" and "insert-string " (3 + 6 + 3 + 14), so the cut
  // takes the end and keeps the start.
  EXPECT_EQ(std::string(qv::outline).substr(0, 26), "<<<[test]:0:insert-string ");
}

TEST_F(Dobuf, EndmEndsStoreModeEvenInASkippedBlock) {
  // The store-macro is skipped, but !endm is still met inside the block. It must neither fail nor
  // disturb the !if, whose !endif then lets the last line run.
  EXPECT_EQ(run_macro("!if F\n6 store-macro\n!endm\n!endif\ninsert-string a\n"), TRUE);
  EXPECT_EQ(buffer_text(), "a\n");
  EXPECT_FALSE(qv::mstore);
}

}  // namespace
