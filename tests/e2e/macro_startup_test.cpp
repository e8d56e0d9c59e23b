// Startup and macro files on the real editor: a startup file in HOME, an "@"
// startup file, and a failing macro file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"
#include "e2e/macro_session.h"

namespace {

using e2e::MacroSession;

// Stored bodies run only when called: ^X^Y runs macro 1 and inserts "fill=50", then the procedure
// called by name adds "hello world" at dot, so row 0 ends as "fill=50hello world".
TEST(MacroFileE2E, StartupFileInHomeBindsKeysStoresProceduresSetsVariables) {
  MacroSession m;
  // Written before start(), since the editor reads it only while starting up.
  e2e::write_file(m.path(".ovrexrc"),
                  "; the user's startup file\n"
                  "set %name world\n"
                  "set $fillcol 50\n"
                  "store-procedure hello\n"
                  "  ; comments inside are not stored\n"
                  "  insert-string &cat \"hello \" %name\n"
                  "!endm\n"
                  "1 store-macro\n"
                  "  insert-string &cat \"fill=\" $fillcol\n"
                  "!endm\n"
                  "bind-to-key execute-macro-1 ^X^Y\n");
  m.s.start();
  ASSERT_TRUE(m.s.wait_text("main")) << m.s.dump();
  m.s.keys("^X^Y");
  ASSERT_TRUE(m.s.wait_row(0, "fill=50")) << m.s.dump();
  m.s.keys("M-^E");
  ASSERT_TRUE(m.s.wait_text("Execute procedure: ")) << m.s.dump();
  m.s.keys("hello<RET>");
  ASSERT_TRUE(m.s.wait_row(0, "fill=50hello world")) << m.s.dump();
  // The numeric argument becomes the exit status, 2 here, and the changed buffer is left without a
  // question.
  m.s.keys("^U2^X^C");
  EXPECT_EQ(m.s.wait_exit(), 2);
}

TEST(MacroFileE2E, AtArgumentRunsItsFileAndReplacesTheDefaultStartup) {
  MacroSession m;
  e2e::write_file(m.path(".ovrexrc"), "insert-string from-default\n");
  e2e::write_file(m.path("setup.cmd"), "insert-string from-at\nnewline\ninsert-string &upp done\n");
  m.s.start({"@setup.cmd"});
  // "DONE" appears in neither file, so seeing it shows that &upp ran and the last line was
  // reached.
  ASSERT_TRUE(m.s.wait_text("DONE")) << m.s.dump();
  m.s.keys("M-<LT>");  // the window opened on the end of the buffer
  ASSERT_TRUE(m.s.wait_row(1, "DONE")) << m.s.dump();
  EXPECT_EQ(m.s.row(0), "from-at");
  // A row of -1 means the text is nowhere on the screen, so the startup file in HOME did not run.
  EXPECT_EQ(m.s.find("from-default").first, -1);
  m.s.keys("^U3^X^C");
  EXPECT_EQ(m.s.wait_exit(), 3);
}

TEST(MacroFileE2E, FailingMacroFileLeavesDotOnTheFailingLine) {
  MacroSession m;
  // No macro 9 is stored, so the third line fails and the insert after it must not run.
  e2e::write_file(m.path("bad.cmd"),
                  "insert-string ok\n"
                  "; a comment\n"
                  "execute-macro-9\n"
                  "insert-string never\n");
  m.s.start();
  ASSERT_TRUE(m.s.wait_text("main")) << m.s.dump();
  m.s.keys("M-Xexecute-file<RET>");
  ASSERT_TRUE(m.s.wait_text("File to execute: ")) << m.s.dump();
  m.s.keys("bad.cmd<RET>");
  ASSERT_TRUE(m.s.wait_row(23, "Macro not defined")) << m.s.dump();
  // What ran before the failure is kept.
  EXPECT_TRUE(m.s.wait_row(0, "ok")) << m.s.dump();
  m.s.keys("^XBbad.cmd<RET>");
  ASSERT_TRUE(m.s.wait_text("insert-string never")) << m.s.dump();
  m.s.settle();
  // Rows count from 0, so the failing third line is row 2.
  EXPECT_EQ(m.s.row(2), "execute-macro-9");
  EXPECT_EQ(m.s.cursor(), std::make_pair(2, 0));
  // A bare ^U counts as 4, hence the exit status below.
  m.s.keys("^U^X^C");
  EXPECT_EQ(m.s.wait_exit(), 4);
}

}  // namespace
