// The row arithmetic of SWRAP windows: where rows break, which row and column
// an offset shows on, the offset under a column, moving by rows, and what a
// click on a screen cell means.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "support/editor.h"
#include "support/memterm.h"
#include "support/utf8.h"

namespace {

using namespace qvtest;

// The rows of the first line of curbp in curwp, as texts.
std::vector<std::string> rows_of_first_line() {
  const qv::line* lp = qv::lforw(qv::curbp->header);
  std::vector<std::string> out;
  qv::wrap_row r;
  while (qv::next_wrap_row(qv::curwp, lp, r))
    out.emplace_back(qv::ltext(lp) + r.start, static_cast<size_t>(r.end - r.start));
  return out;
}

class SoftWrap : public ::testing::Test {
 protected:
  void SetUp() override { start_editor(24, 20); }
  void show(const std::string& text, int modes = qv::MODE_SWRAP) {
    set_text(text);
    qv::curbp->modes |= modes;
  }
};

TEST_F(SoftWrap, RowsBreakAfterTheLastBlankThatFitsElseAtTheEdge) {
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  } cases[] = {
      {"", {""}},
      {"short line", {"short line"}},
      // Twenty columns: the blank after "jumps" fits, "over" does not.
      {"the quick fox jumps over it", {"the quick fox jumps ", "over it"}},
      // A word ending exactly at the edge goes down with its blank.
      {"abcdefghijklmnop rst uvw", {"abcdefghijklmnop ", "rst uvw"}},
      // No blank: cut at the edge.
      {"abcdefghijklmnopqrstuvwxyz", {"abcdefghijklmnopqrst", "uvwxyz"}},
      // A last row filled to the edge is followed by an empty one.
      {"abcdefghijklmnopqrst", {"abcdefghijklmnopqrst", ""}},
      // A tab counts to its stop in the line.
      {"\tabcdefghijk lmnop", {"\tabcdefghijk ", "lmnop"}},
      // Control characters take two columns.
      {"\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01", {"\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01", "\x01"}},
  };
  for (const Case& c : cases) {
    show(c.text);
    EXPECT_EQ(rows_of_first_line(), c.rows) << c.text;
    EXPECT_EQ(qv::window_line_rows(qv::curwp, qv::lforw(qv::curbp->header)), static_cast<int>(c.rows.size()))
        << c.text;
  }
}

TEST_F(SoftWrap, OutsideTheModeEveryLineIsOneRow) {
  show("the quick fox jumps over the lazy dog", 0);
  EXPECT_EQ(rows_of_first_line(), std::vector<std::string>{"the quick fox jumps over the lazy dog"});
  EXPECT_EQ(qv::window_offset_row(qv::curwp, qv::lforw(qv::curbp->header), 30, nullptr), 0);
}

TEST_F(SoftWrap, AWideCharacterNeverSplits) {
  ASSERT_TRUE(utf8_on());
  // Nineteen narrow columns, then a two-column character: it goes down whole.
  const std::string wide = "\xe6\x97\xa5";
  show(std::string(19, 'a') + wide + "b");
  EXPECT_EQ(rows_of_first_line(), (std::vector<std::string>{std::string(19, 'a'), wide + "b"}));
  // The offset of the wide character's right half maps to its left.
  const qv::line* lp = qv::lforw(qv::curbp->header);
  EXPECT_EQ(qv::window_row_offset(qv::curwp, lp, 1, 1), 19);
  EXPECT_EQ(qv::window_row_offset(qv::curwp, lp, 1, 2), 22);
  qv::utf8mode = qv::FALSE;
}

TEST_F(SoftWrap, TheGutterNarrowsTheRows) {
  show("the quick fox jumps over it", qv::MODE_SWRAP | qv::MODE_LNUM);
  // A gutter of two columns leaves eighteen.
  EXPECT_EQ(rows_of_first_line(), (std::vector<std::string>{"the quick fox ", "jumps over it"}));
}

TEST_F(SoftWrap, OffsetsMapToRowsAndColumnsAndBack) {
  show("the quick fox jumps over it and then some more\nnext\n");
  const qv::line* lp = qv::lforw(qv::curbp->header);
  // Rows: "the quick fox jumps " (0..19), "over it and then " (20..36), "some more" (37..45).
  struct Case {
    int offset, row, col;
  } cases[] = {{0, 0, 0}, {19, 0, 19}, {20, 1, 0}, {25, 1, 5}, {36, 1, 16}, {37, 2, 0}, {46, 2, 9}};
  for (const Case& c : cases) {
    int col = -1;
    EXPECT_EQ(qv::window_offset_row(qv::curwp, lp, c.offset, &col), c.row) << c.offset;
    EXPECT_EQ(col, c.col) << c.offset;
    EXPECT_EQ(qv::window_row_offset(qv::curwp, lp, c.row, c.col), c.offset) << c.offset;
  }
  EXPECT_EQ(qv::window_row_start(qv::curwp, lp, 1), 20);
  EXPECT_EQ(qv::window_row_start(qv::curwp, lp, 2), 37);
  // Past a row's end: its last character, or the line's end on the last row.
  EXPECT_EQ(qv::window_row_offset(qv::curwp, lp, 1, 19), 36);
  EXPECT_EQ(qv::window_row_offset(qv::curwp, lp, 2, 19), 46);
}

TEST_F(SoftWrap, MovingByRowsStopsAtTheBufferEnds) {
  show("the quick fox jumps over it and then some more\nnext\n");
  qv::line* lp = qv::lforw(qv::curbp->header);
  int row = 0;
  EXPECT_EQ(qv::window_move_rows(qv::curwp, &lp, &row, 2), 2);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(qv::window_move_rows(qv::curwp, &lp, &row, 1), 1);
  EXPECT_EQ(std::string(qv::ltext(lp), 4), "next");
  // Down past the end reaches the header's one row and stops.
  EXPECT_EQ(qv::window_move_rows(qv::curwp, &lp, &row, 10), 1);
  EXPECT_EQ(lp, qv::curbp->header);
  // Up past the start stops on the first row.
  EXPECT_EQ(qv::window_move_rows(qv::curwp, &lp, &row, -100), 4);
  EXPECT_EQ(lp, qv::lforw(qv::curbp->header));
  EXPECT_EQ(row, 0);
}

TEST_F(SoftWrap, AScreenCellMapsToTheTextItShows) {
  show("the quick fox jumps over it and then some more\nnext\n", qv::MODE_SWRAP | qv::MODE_LNUM);
  qv::update(qv::TRUE);
  qv::line* first = qv::lforw(qv::curbp->header);
  struct Case {
    int row, col;
    const qv::line* lp;
    int offset;
  } cases[] = {
      {0, 2, first, 0},      // the first text cell
      {0, 0, first, 0},      // the gutter: the line's start
      {1, 0, first, 0},      // the gutter of a continuation row, too
      {1, 3, first, 15},     // "jumps over it and " starts at 14
      {1, 19, first, 31},    // the row's last cell: its blank
      {2, 19, first, 46},    // past the last row's end: the line's end
      {3, 10, qv::lforw(first), 4},  // past the end of "next"
      {4, 5, qv::curbp->header, 0},  // below the buffer's end
  };
  for (const Case& c : cases) {
    qv::line* lp = nullptr;
    int off = -1;
    ASSERT_TRUE(qv::window_position_at(qv::curwp, c.row, c.col, &lp, &off)) << c.row << "," << c.col;
    EXPECT_EQ(lp, c.lp) << c.row << "," << c.col;
    EXPECT_EQ(off, c.offset) << c.row << "," << c.col;
  }
  qv::line* lp = nullptr;
  int off = 0;
  EXPECT_FALSE(qv::window_position_at(qv::curwp, qv::curwp->rows, 0, &lp, &off));  // the mode line
}

TEST_F(SoftWrap, TheWindowRowOfDotCountsScreenRows) {
  show("the quick fox jumps over it and then some more\nnext\n");
  qv::update(qv::TRUE);
  put_dot(2, 2);
  EXPECT_EQ(qv::getwpos(), 4);  // three rows of the first line above
  put_dot(1, 25);
  EXPECT_EQ(qv::getwpos(), 2);
  // Outside the mode the count is of lines.
  qv::curbp->modes &= ~qv::MODE_SWRAP;
  put_dot(2, 2);
  EXPECT_EQ(qv::getwpos(), 2);
}

// The mode line's position counts rows: 30 lines of 200 letters are 90 rows
// of 80 columns; kept right as the window moves and as the text changes.
TEST(SoftWrapModeLine, ThePositionCountsScreenRows) {
  start_editor(24, 80);
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(200, static_cast<char>('a' + i % 26)) + "\n";
  set_text(text);
  qv::curbp->modes |= qv::MODE_SWRAP;
  auto position = [](int top, int skip) {
    qv::curwp->top_line = qv::curwp->dot_line = line_no(top);
    qv::curwp->top_skip = skip;
    qv::curwp->dot_offset = qv::window_row_start(qv::curwp, qv::curwp->dot_line, skip);
    qv::curwp->flags |= qv::REDRAW_HARD | qv::REDRAW_MODE;
    qv::update(qv::FALSE);
    const std::string mode(qv::vscreen[22]->text, 80);
    return mode.substr(mode.size() - 7, 5);
  };
  EXPECT_EQ(position(1, 0), " Top ");
  EXPECT_EQ(position(11, 1), " 34% ");  // 31 rows of 90 above
  EXPECT_EQ(position(21, 0), " 66% ");  // 60 above
  EXPECT_EQ(position(2, 0), "  3% ");   // 3 above
  EXPECT_EQ(position(1, 1), "  1% ");   // the top inside the first line
  EXPECT_EQ(position(24, 0), " Bot ");  // 21 lines of 3 rows from line 24 on: the end shows
  // The first line grows to four rows: 91 rows, 4 above line 2.
  put_dot(1, 0);
  qv::linsert(80, 'z');
  EXPECT_EQ(position(2, 0), "  4% ");
  EXPECT_EQ(position(11, 0), " 34% ");  // 31 of 91
}

}  // namespace
