// change-screen-size on the real binary: the shell gets the whole terminal
// back at exit. (Growing the screen again is the case
// cases/growing_after_a_scroll_keeps_rows_in_place.)
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

// The shell after the editor: output that fills the terminal scrolls all 24
// rows, not only the 13 the editor last used.
TEST(ScreenSizeSession, ExitAfterAScrollOnASmallerScreenFreesTheWholeTerminal) {
  std::string dir = e2e::make_temp_dir("qvsize");
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  e2e::write_file(dir + "/f.txt", text);
  e2e::Options o = e2e::home_in(dir);
  o.program = "/bin/sh";
  e2e::Session s(o);
  s.start({"-c", std::string(QV_BINARY) + " f.txt; seq 1 40"});
  ASSERT_TRUE(s.wait_text("Quarvel")) << s.dump();
  s.step("^U13M-^S");
  s.step("^V");
  ASSERT_TRUE(s.wait_row(0, "line 7")) << s.dump();
  s.keys("^X^C");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.row(22), "40") << s.dump();
  EXPECT_EQ(s.row(0), "18") << s.dump();
  e2e::remove_tree(dir);
}

}  // namespace
