// change-screen-size on the real binary: after the screen has been made
// smaller and a window scrolled by the terminal, growing it again draws every
// row where it belongs, and the shell gets the whole terminal back at exit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

TEST(ScreenSizeSession, GrowingAfterAScrollKeepsRowsInPlace) {
  std::string dir = e2e::make_temp_dir("qvsize");
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  e2e::write_file(dir + "/f.txt", text);
  e2e::Options o = e2e::home_in(dir);
  e2e::Session s(o);
  s.start({"f.txt"});
  ASSERT_TRUE(s.wait_text("Quarvel")) << s.dump();

  // Two windows, the lower one current; 13 screen rows leave it no text rows.
  s.step("^X2");
  s.step("^XO");
  s.step("^U13M-^S");
  ASSERT_TRUE(s.wait_for([&] { return s.row(11).find("Quarvel") != std::string::npos; }))
      << s.dump();
  // scroll-next-down pages the upper window, which the terminal scrolls with
  // a scrolling region bounded by the 13-row screen.
  s.step("M-^V");
  ASSERT_TRUE(s.wait_row(0, "line 7")) << s.dump();

  // Back to 24 rows: the upper window keeps rows 0-9 and its mode line on
  // row 10; the lower one takes rows 11-21 and its mode line row 22.
  s.step("^U24M-^S");
  ASSERT_TRUE(s.wait_for([&] { return s.row(22).find("Quarvel") != std::string::npos; }))
      << s.dump();
  EXPECT_EQ(s.row(0), "line 7") << s.dump();
  EXPECT_EQ(s.row(9), "line 16") << s.dump();
  EXPECT_NE(s.row(10).find("Quarvel"), std::string::npos) << s.dump();
  EXPECT_EQ(s.row(11), "line 1") << s.dump();
  EXPECT_EQ(s.row(21), "line 11") << s.dump();
  e2e::remove_tree(dir);
}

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
