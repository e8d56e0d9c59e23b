#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "edit/edit.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using namespace qvtest;

struct Pos { int line; int offset; };

// Where the terminal's cursor rests after fmatch: on the opener while it was
// shown, where dot is when there was nothing to show.
TEST(FmatchTest, RestsTheCursorOnTheOpener) {
  struct Case { const char* text; Pos dot; int closing; int row; int col; };
  const Case cases[] = {
      {"a(b)c", {1, 4}, ')', 0, 1},
      {"x[a[b]]", {1, 7}, ']', 0, 1},
      {"f() {\n  g(1);\n}", {3, 1}, '}', 0, 4},  // across lines, skipping ( )
      {"\tx(y)", {1, 5}, ')', 0, 9},             // display columns
      {"ab)", {1, 3}, ')', 0, 3},                // no opener: dot's place
      {"(a)", {1, 3}, ')', 0, 3},                // the buffer's first character is not examined
      {")", {1, 1}, ')', 0, 1},
  };
  for (const Case& c : cases) {
    start_editor();
    set_text(c.text);
    term.pause_count = 3;
    put_dot(c.dot.line, c.dot.offset);
    EXPECT_EQ(fmatch(c.closing), TRUE) << c.text;
    EXPECT_EQ(mem.row, c.row) << c.text;
    EXPECT_EQ(mem.col, c.col) << c.text;
    EXPECT_EQ(dot_line_no(), c.dot.line) << "dot is put back";
    EXPECT_EQ(curwp->dot_offset, c.dot.offset) << "dot is put back";
  }
}

TEST(FmatchTest, NoPauseShowsNothing) {
  start_editor();
  set_text("a(b)c");
  term.pause_count = 0;
  put_dot(1, 4);
  EXPECT_EQ(fmatch(')'), TRUE);
  EXPECT_EQ(mem.col, 4);
}

TEST(FmatchTest, OpenerAboveTheWindowIsNotShown) {
  start_editor();
  std::string text = "(\n";
  for (int i = 0; i < 40; ++i) text += "line\n";
  text += ")";
  set_text(text);
  term.pause_count = 3;
  curwp->top_line = line_no(21);  // rows 0..21 show lines 21..42
  put_dot(42, 1);
  curwp->flags |= REDRAW_HARD;
  EXPECT_EQ(fmatch(')'), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(21)) << "no reframing happened";
  EXPECT_EQ(mem.row, 21);
  EXPECT_EQ(mem.col, 1);
  EXPECT_EQ(dot_line_no(), 42);
}

}  // namespace
}  // namespace qv
