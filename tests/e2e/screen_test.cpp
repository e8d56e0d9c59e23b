// What a user sees: the first screen with its mode line, typed text and the
// changed marker, extended and cut lines with "$", tabs and control
// characters, a prompt with its echo and abort, and the question on leaving
// with a changed buffer.
#include "e2e/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

e2e::Options options(const char* term = "xterm", int rows = 24, int cols = 80) {
  e2e::Options o = e2e::no_home();
  o.term = term;
  o.rows = rows;
  o.cols = cols;
  return o;
}

// The mode line of the current window onto an unchanged buffer named main,
// with its position indicator, for a screen of cols columns.
std::string main_mode_line(int cols, char changed, const char* where) {
  std::string s = std::string("-") + changed + " Quarvel 4.0.15: main () ";
  s += std::string(static_cast<size_t>(cols - 7) - s.size(), '-');
  return s + where + "--";
}

TEST(ScreenE2E, FirstScreenExactly) {
  struct Case {
    const char* term;
    int rows, cols;
  } cases[] = {{"xterm", 24, 80}, {"vt100", 30, 100}, {"xterm", 12, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.rows) + "x" + std::to_string(c.cols));
    e2e::Session s(options(c.term, c.rows, c.cols));
    s.start();
    const int mode_row = c.rows - 2;
    ASSERT_TRUE(s.wait_row(mode_row, main_mode_line(c.cols, '-', " Emp "))) << s.dump();
    s.settle();
    for (int r = 0; r < mode_row; ++r) EXPECT_EQ(s.row(r), "") << r;
    EXPECT_EQ(s.row(c.rows - 1), "");
    EXPECT_EQ(s.reverse_row(mode_row), std::string(c.cols, 'R'));
    EXPECT_EQ(s.reverse_row(0), std::string(c.cols, ' '));
    EXPECT_EQ(s.cursor(), std::make_pair(0, 0));
  }
}

TEST(ScreenE2E, TypedTextAndTheChangedMarker) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(s.wait_row(22, main_mode_line(80, '-', " Emp "))) << s.dump();
  s.keys("hello");
  ASSERT_TRUE(s.wait_row(0, "hello")) << s.dump();
  ASSERT_TRUE(s.wait_row(22, main_mode_line(80, '*', " All "))) << s.dump();
  EXPECT_TRUE(s.wait_cursor(0, 5));
}

TEST(ScreenE2E, LongLinesAreExtendedAtTheCursorAndCutElsewhere) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: ")) << s.dump();
  s.keys("top<RET>");
  s.type(std::string(100, 'x'));
  // Dot at line column 100: shifted so that column 73 is at the left edge,
  // with "$" over it; the cursor is at 100 - 73.
  ASSERT_TRUE(s.wait_row(1, "$" + std::string(26, 'x'))) << s.dump();
  EXPECT_TRUE(s.wait_cursor(1, 27));
  s.step("^A");
  ASSERT_TRUE(s.wait_row(1, std::string(79, 'x') + "$")) << s.dump();
  EXPECT_TRUE(s.wait_cursor(1, 0));
  s.step("^P");  // another line is the cursor line: the long one stays cut
  s.step("^E");
  EXPECT_EQ(s.row(1), std::string(79, 'x') + "$");
  EXPECT_TRUE(s.wait_cursor(0, 3));
}

TEST(ScreenE2E, TabsAndControlCharacters) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: ")) << s.dump();
  s.step("a<TAB>b");
  s.step("^Q");
  s.step("^A");
  s.step("c");
  s.step("^Q");
  s.step("^?");
  ASSERT_TRUE(s.wait_row(0, "a       b^Ac^?")) << s.dump();
  EXPECT_TRUE(s.wait_cursor(0, 14));
}

TEST(ScreenE2E, PromptEchoAndAbort) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: ")) << s.dump();
  s.keys("^X^F");
  ASSERT_TRUE(s.wait_row(23, "Find file:")) << s.dump();
  s.keys("abc");
  ASSERT_TRUE(s.wait_row(23, "Find file: abc")) << s.dump();
  EXPECT_TRUE(s.wait_cursor(23, 14));
  s.keys("^G");
  ASSERT_TRUE(s.wait_row(23, "(Aborted)")) << s.dump();
  EXPECT_EQ(s.find("Quarvel 4.0.15: main").first, 22);  // still in main
}

TEST(ScreenE2E, LeavingAChangedBufferAsks) {
  e2e::Session s(options());
  s.start();
  ASSERT_TRUE(s.wait_text("Quarvel 4.0.15: ")) << s.dump();
  s.keys("text");
  ASSERT_TRUE(s.wait_row(0, "text"));
  s.keys("^X^C");
  ASSERT_TRUE(s.wait_row(23, "Modified buffers exist. Leave anyway (y/n)?")) << s.dump();
  s.keys("n");
  ASSERT_TRUE(s.wait_row(23, "")) << s.dump();
  s.settle();
  EXPECT_FALSE(s.exited());
  s.keys("more");
  ASSERT_TRUE(s.wait_row(0, "textmore")) << s.dump();
  s.keys("^X^C");
  ASSERT_TRUE(s.wait_row(23, "Modified buffers exist. Leave anyway (y/n)?")) << s.dump();
  s.keys("y");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
