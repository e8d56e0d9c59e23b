// The macro language on the real editor: execute-command-line with functions,
// variables and numeric arguments.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

// A session whose HOME and working directory are a fresh directory.
struct MacroSession {
  std::string home = e2e::make_temp_dir("qvmacro");
  e2e::Session s;
  MacroSession() : s(options(home)) {}
  ~MacroSession() { e2e::remove_tree(home); }
  static e2e::Options options(const std::string& home) {
    e2e::Options o;
    o.cwd = home;
    o.env = {{"HOME", home}, {"PATH", "/usr/bin:/bin"}};
    return o;
  }
  std::string path(const std::string& name) const { return home + "/" + name; }
};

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
