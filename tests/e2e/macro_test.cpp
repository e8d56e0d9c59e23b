// The macro language on the real editor: execute-command-line with functions,
// variables and numeric arguments.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"
#include "e2e/macro_session.h"

namespace {

using e2e::MacroSession;

TEST(MacroE2E, ExecuteCommandLineWithFunctionsAndVariables) {
  MacroSession m;
  m.s.start();
  ASSERT_TRUE(m.s.wait_text("main")) << m.s.dump();
  // A repeated command key that arrives while the editor is busy is dropped
  // (typeahead collapsing), so each command line is awaited.
  m.s.keys("M-Xexecute-command-line<RET>");
  ASSERT_TRUE(m.s.wait_row(23, ":")) << m.s.dump();
  m.s.keys("set %base 40<RET>");
  ASSERT_TRUE(m.s.wait_row(23, "")) << m.s.dump();
  m.s.settle();
  m.s.keys("M-Xexecute-command-line<RET>");
  ASSERT_TRUE(m.s.wait_row(23, ":")) << m.s.dump();
  m.s.keys("insert-string &cat \"sum=\" &add %base 2<RET>");
  ASSERT_TRUE(m.s.wait_row(0, "sum=42")) << m.s.dump();
  m.s.keys("M-Xexecute-command-line<RET>");
  ASSERT_TRUE(m.s.wait_row(23, ":")) << m.s.dump();
  m.s.keys("-3 forward-character<RET>");
  ASSERT_TRUE(m.s.wait_row(23, "(No such Function)")) << m.s.dump();
  m.s.keys("^U^X^C");
  EXPECT_EQ(m.s.wait_exit(), 4);
}

}  // namespace
