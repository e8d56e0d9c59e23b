// From screen cells back to the text: the window of a row, the line of a
// text row and the character a column shows, shifted rows included.
#include <gtest/gtest.h>

#include <string>

#include "display/screen_fixture.h"
#include "support/utf8.h"

namespace {

using namespace qvtest;

TEST(ScreenPosition, EveryCellOfACharacterGivesItsStart) {
  struct Case {
    const char* text;
    int col;
    int offset;
  } cases[] = {
      {"abc", 0, 0},       {"abc", 2, 2},       {"abc", 3, 3},      {"abc", 50, 3},   // past the end: the end
      {"\tx", 0, 0},       {"\tx", 7, 0},       {"\tx", 8, 1},      {"a\tx", 3, 1},   // a tab's every column
      {"a\x01" "b", 1, 1}, {"a\x01" "b", 2, 1}, {"a\x01" "b", 3, 2},                  // "^A" is two columns
      {"", 0, 0},          {"", 9, 0},
  };
  qv::utf8mode = qv::FALSE;
  screen_with({"x"});
  for (const Case& c : cases) {
    qv::line* lp = new_line(c.text);
    EXPECT_EQ(qv::offset_at_column(lp, c.col), c.offset) << c.text << " column " << c.col;
    free_line(lp);
  }
}

TEST(ScreenPosition, WideCharactersInUtf8) {
  ASSERT_TRUE(utf8_on());
  screen_with({"x"});
  qv::line* lp = new_line("a\xe4\xb8\xad" "b\xc3\xa9" "c");  // a 中 b é c: columns 0, 1-2, 3, 4, 5
  const int want[] = {0, 1, 1, 4, 5, 7, 8};
  for (int col = 0; col < 7; ++col) EXPECT_EQ(qv::offset_at_column(lp, col), want[col]) << col;
  free_line(lp);
  std::setlocale(LC_CTYPE, "C");
  qv::utf8mode = qv::FALSE;
}

TEST(ScreenPosition, RowsBelongToTheirWindowsAndModeLines) {
  screen_with(numbered(40));
  ASSERT_EQ(qv::splitwind(qv::FALSE, 1), qv::TRUE);
  qv::update(qv::FALSE);
  qv::window* upper = qv::wheadp;
  qv::window* lower = upper->next;
  ASSERT_NE(lower, nullptr);
  bool mode_line = true;
  EXPECT_EQ(qv::window_at_row(0, &mode_line), upper);
  EXPECT_FALSE(mode_line);
  EXPECT_EQ(qv::window_at_row(upper->rows, &mode_line), upper);
  EXPECT_TRUE(mode_line);
  EXPECT_EQ(qv::window_at_row(lower->top_row, &mode_line), lower);
  EXPECT_FALSE(mode_line);
  EXPECT_EQ(qv::window_at_row(lower->top_row + lower->rows, &mode_line), lower);
  EXPECT_TRUE(mode_line);
  for (int row : {-1, qv::term.last_row, qv::term.last_row + 5}) {
    EXPECT_EQ(qv::window_at_row(row, &mode_line), nullptr) << row;
    EXPECT_FALSE(mode_line);
  }
  // Text rows count from each window's top line; a mode line is no text row.
  qv::line* lp = nullptr;
  int off = -1;
  EXPECT_FALSE(qv::screen_position(upper, upper->rows, 0, &lp, &off));
  EXPECT_FALSE(qv::screen_position(upper, lower->top_row, 0, &lp, &off));
  ASSERT_TRUE(qv::screen_position(lower, lower->top_row + 2, 4, &lp, &off));
  EXPECT_EQ(line_number(lp), line_number(lower->top_line) + 2);
  EXPECT_EQ(off, 4);
}

TEST(ScreenPosition, BelowTheEndOfTheBufferIsItsEnd) {
  screen_with({"one", "two"});
  qv::line* lp = nullptr;
  int off = -1;
  ASSERT_TRUE(qv::screen_position(qv::curwp, 5, 7, &lp, &off));
  EXPECT_EQ(lp, qv::curbp->header);
  EXPECT_EQ(off, 0);
  ASSERT_TRUE(qv::screen_position(qv::curwp, 1, 7, &lp, &off));
  EXPECT_EQ(line_number(lp), 2);
  EXPECT_EQ(off, 3);
}

// The cursor row of a line shown shifted left ("$" at column 0) maps through
// the shift; the other rows do not.
TEST(ScreenPosition, AShiftedRowMapsThroughItsShift) {
  const std::string long_line(120, 'x');
  screen_with({"short", long_line});
  put_dot(2, 100);
  qv::curwp->flags |= qv::REDRAW_MOVE;
  qv::update(qv::FALSE);
  ASSERT_NE(qv::vscreen[1]->flags & qv::ROW_EXTENDED, 0);
  ASSERT_GT(qv::lbound, 0);
  EXPECT_EQ(qv::row_shift(qv::curwp, 1), qv::lbound);
  EXPECT_EQ(qv::row_shift(qv::curwp, 0), 0);
  qv::line* lp = nullptr;
  int off = -1;
  ASSERT_TRUE(qv::screen_position(qv::curwp, 1, 10, &lp, &off));
  EXPECT_EQ(off, qv::lbound + 10);
  ASSERT_TRUE(qv::screen_position(qv::curwp, 0, 3, &lp, &off));
  EXPECT_EQ(off, 3);
  EXPECT_EQ(qv::text_left(qv::curwp), 0);
}

}  // namespace
