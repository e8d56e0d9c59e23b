/*
 * The tests run the window commands on an 80-column in-memory screen over a buffer of numbered
 * lines and then look at the globals those commands share: the list at wheadp, curwp, curbp, term
 * and sgarbf. A test builds its start state with screen() or a fixture, may set top lines or flags
 * by hand, runs commands and hands the expected rows to expect_layout. That helper compares every
 * window and ends in expect_tiled, so the list's invariants are tested along with the numbers. The
 * commands act on curwp, so a test must select a window before it changes or deletes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::message;
using qvtest::line_no;
using qvtest::put_dot;
using qvtest::text_buffer;

// A screen of screen_rows rows (message line included) with one window over
// every row but the message line, onto a buffer of nlines numbered lines.
void screen(int screen_rows = 24, int nlines = 60) {
  qvtest::install_memterm(screen_rows, 80);
  std::vector<std::string> lines;
  for (int i = 1; i <= nlines; ++i) lines.push_back("line " + std::to_string(i));
  // Two rows are not text: the window's mode line and the message line. A 24-row screen so gives a
  // 22-row window, with the mode line on row 22 and the message line on row 23.
  text_buffer(lines, screen_rows - 2);
}

// The message line as shown, trailing blanks dropped.
int window_count() {
  int k = 0;
  for (window* wp = wheadp; wp; wp = wp->next) ++k;
  return k;
}

// Counts from 1 at the top. The walk does not test for the end of the list, so n must not exceed
// the number of windows.
window* nth_window(int n) {
  window* wp = wheadp;
  while (--n > 0) wp = wp->next;
  return wp;
}

// The windows tile rows 0 .. last_row - 1, each buffer counts its windows,
// curwp is in the list and curbp is its buffer.
void expect_tiled() {
  int row = 0;
  bool current_seen = false;
  for (window* wp = wheadp; wp; wp = wp->next) {
    EXPECT_EQ(wp->top_row, row);
    EXPECT_GE(wp->rows, 0);
    // The extra 1 is the window's own mode line: 10 text rows from row 0 put the next window at
    // row 11.
    row = wp->top_row + wp->rows + 1;
    if (wp == curwp) current_seen = true;
    int shown = 0;
    for (window* p = wheadp; p; p = p->next)
      if (p->buf == wp->buf) ++shown;
    // The count kept in the buffer must equal a fresh count over the list, so a command that adds,
    // drops or redirects a window has to update it.
    EXPECT_EQ(wp->buf->window_count, shown);
  }
  // After the last window, row is the first one no window owns, which has to be the message line:
  // 0 + 22 + 1 = 23 on a 24-row screen.
  EXPECT_EQ(row, term.last_row);
  EXPECT_TRUE(current_seen);
  EXPECT_EQ(curbp, curwp->buf);
  EXPECT_TRUE(qvtest::lists_intact());
}

// Expected place of one window. top_line is a line number counted from 1; one past the last line
// means the buffer's header, as 61 does in a 60-line buffer.
struct Layout { int top_row; int rows; int top_line; };

void expect_layout(const std::vector<Layout>& want) {
  // A wrong count leaves this helper at once, before wp could run off the list, but the calling
  // test carries on.
  ASSERT_EQ(window_count(), static_cast<int>(want.size()));
  window* wp = wheadp;
  for (const Layout& l : want) {
    EXPECT_EQ(wp->top_row, l.top_row);
    EXPECT_EQ(wp->rows, l.rows);
    EXPECT_EQ(wp->top_line, line_no(l.top_line)) << "window at row " << l.top_row;
    wp = wp->next;
  }
  expect_tiled();
}

// A second buffer of its own, not shown by any window.
buffer* other_buffer(const std::string& text) {
  buffer* bp = qvtest::make_buffer({text}, "main");
  // Linked in behind the head, so bheadp itself stays as it was.
  bp->next = bheadp->next;
  bheadp->next = bp;
  return bp;
}

// Shows bp in wp as the buffer commands would.
void show(window* wp, buffer* bp) {
  // The old buffer's count has to drop before wp->buf is overwritten, since that pointer is the
  // way to reach it.
  --wp->buf->window_count;
  wp->buf = bp;
  ++bp->window_count;
  wp->top_line = wp->dot_line = bp->header->next;
  wp->dot_offset = 0;
  if (wp == curwp) curbp = bp;
}

// ---- split-current-window ---------------------------------------------------

TEST(SplitWindowTest, RowArithmeticAndPlacement) {
  struct Case {
    int screen_rows;  // 24 gives one 22-row window
    int top_line;
    int dot_line;
    int f, n;
    bool old_on_top;
    std::vector<Layout> want;
  };
  const Case cases[] = {
      // d = 0: the old window stays on top, both keep the top line.
      {24, 1, 1, FALSE, 1, true, {{0, 10, 1}, {11, 11, 1}}},
      // d = u = 10: both windows start one line lower.
      {24, 1, 11, FALSE, 1, true, {{0, 10, 2}, {11, 11, 2}}},
      // d = 15 > u: the old window goes below; its text keeps its rows.
      {24, 1, 16, FALSE, 1, false, {{0, 10, 12}, {11, 11, 12}}},
      // argument 1 keeps the old window on top whatever d is.
      {24, 1, 16, TRUE, 1, true, {{0, 10, 1}, {11, 11, 1}}},
      // any other argument puts it below even with d = 0.
      {24, 5, 5, TRUE, 2, false, {{0, 10, 16}, {11, 11, 16}}},
      // a 3-row window gives 1 and 1.
      {5, 1, 1, FALSE, 1, true, {{0, 1, 1}, {2, 1, 1}}},
  };
  for (const Case& c : cases) {
    screen(c.screen_rows);
    curwp->top_line = line_no(c.top_line);
    put_dot(c.dot_line, 2);
    window* old = curwp;
    buffer* bp = curbp;
    ASSERT_EQ(splitwind(c.f, c.n), TRUE) << c.dot_line;
    expect_layout(c.want);
    // Wherever the old window ends up, it stays the current one; the new window only takes over
    // its dot.
    EXPECT_EQ(curwp, old);
    EXPECT_EQ(curbp, bp);
    EXPECT_EQ(wheadp == old, c.old_on_top) << c.dot_line;
    window* fresh = wheadp == old ? old->next : wheadp;
    EXPECT_EQ(fresh->dot_line, line_no(c.dot_line));
    EXPECT_EQ(fresh->dot_offset, 2);
    EXPECT_EQ(fresh->force_row, 0);
    for (window* wp = wheadp; wp; wp = wp->next)
      EXPECT_EQ(wp->flags & (REDRAW_MODE | REDRAW_HARD), REDRAW_MODE | REDRAW_HARD);
    EXPECT_EQ(bp->window_count, 2);
  }
}

TEST(SplitWindowTest, CopiesTheMark) {
  screen();
  curwp->mark_line = line_no(4);
  curwp->mark_offset = 3;
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  EXPECT_EQ(wheadp->next->mark_line, line_no(4));
  EXPECT_EQ(wheadp->next->mark_offset, 3);
}

TEST(SplitWindowTest, TwoRowWindowCannotBeSplit) {
  // Two rows are too few: each half needs a text row and the new mode line takes one more, so
  // three is the least that splits.
  screen(4);
  ASSERT_EQ(curwp->rows, 2);
  EXPECT_EQ(splitwind(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "Cannot split a 2 line window");
  expect_layout({{0, 2, 1}});
}

TEST(SplitWindowTest, SplitsTheLowerOfTwoWindows) {
  screen();
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);  // the lower, 11 rows from row 11
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  // The lower 11 rows lose one to the mode line and give 5 and 5; the third window starts at 11 +
  // 5 + 1 = 17.
  expect_layout({{0, 10, 1}, {11, 5, 1}, {17, 5, 1}});
}

// ---- next-window and previous-window ----------------------------------------

class ThreeWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    screen();
    ASSERT_EQ(splitwind(FALSE, 1), TRUE);
    // The first split leaves curwp on top with 10 rows; 9 remain after the new mode line, hence 4
    // and 5. The tests of this fixture start with the top window current.
    ASSERT_EQ(splitwind(FALSE, 1), TRUE);  // the top one again: 4 / 5 / 11
    expect_layout({{0, 4, 1}, {5, 5, 1}, {11, 11, 1}});
    top = nth_window(1);
    middle = nth_window(2);
    bottom = nth_window(3);
  }
  window* top = nullptr;
  window* middle = nullptr;
  window* bottom = nullptr;
};

TEST_F(ThreeWindows, NextWindowByNumber) {
  // The cases share one set of windows, so each starts from the window the one before selected.
  // Without an argument the command steps down one; with one, n counts from the top, or from the
  // bottom when negative: of three windows -1 is the third and -3 the first.
  struct Case { int f, n; int status; int want; };  // want: 1..3, 0 = curwp unchanged
  const Case cases[] = {
      {FALSE, 1, TRUE, 2}, {FALSE, 1, TRUE, 3}, {FALSE, 1, TRUE, 1},  // wraps round
      {TRUE, 2, TRUE, 2},  {TRUE, -1, TRUE, 3}, {TRUE, -3, TRUE, 1},
      {TRUE, 3, TRUE, 3},  {TRUE, 0, FALSE, 0}, {TRUE, 4, FALSE, 0},
      {TRUE, -4, FALSE, 0},
  };
  for (const Case& c : cases) {
    window* before = curwp;
    EXPECT_EQ(nextwind(c.f, c.n), c.status) << c.n;
    EXPECT_EQ(curwp, c.want ? nth_window(c.want) : before) << c.n;
    EXPECT_EQ(curbp, curwp->buf);
    if (c.status == FALSE) {
      EXPECT_EQ(message(), "Window number out of range");
    }
  }
}

// With an argument the numbering runs from the bottom, the reverse of next-window: 1 is the lowest
// window and 3 the top one.
TEST_F(ThreeWindows, PreviousWindow) {
  EXPECT_EQ(prevwind(FALSE, 1), TRUE);  // from the top: the bottom one
  EXPECT_EQ(curwp, bottom);
  EXPECT_EQ(prevwind(FALSE, 1), TRUE);
  EXPECT_EQ(curwp, middle);
  EXPECT_EQ(prevwind(TRUE, 1), TRUE);   // first from the bottom
  EXPECT_EQ(curwp, bottom);
  EXPECT_EQ(prevwind(TRUE, 3), TRUE);
  EXPECT_EQ(curwp, top);
  EXPECT_EQ(prevwind(TRUE, 4), FALSE);
  EXPECT_EQ(message(), "Window number out of range");
  EXPECT_EQ(curwp, top);
}

TEST_F(ThreeWindows, SelectingFlagsEveryModeLine) {
  // Cleared first, because building the fixture already set flags and would hide a missing one.
  for (window* wp = wheadp; wp; wp = wp->next) wp->flags = 0;
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  for (window* wp = wheadp; wp; wp = wp->next) EXPECT_TRUE(wp->flags & REDRAW_MODE);
}

// ---- delete-window and delete-other-windows ---------------------------------

TEST_F(ThreeWindows, DeleteTopWindowGivesItsRowsBelow) {
  middle->top_line = line_no(7);
  ASSERT_EQ(delwind(FALSE, 1), TRUE);
  expect_layout({{0, 10, 7}, {11, 11, 1}});
  EXPECT_EQ(curwp, middle);
  EXPECT_TRUE(middle->flags & REDRAW_HARD);
}

// Below the top, the freed rows go upward: 5 + 11 + 1 = 17 for the middle window. Deleting that
// one in turn gives the top window 4 + 17 + 1 = 22.
TEST_F(ThreeWindows, DeleteOtherWindowGrowsTheOneAbove) {
  ASSERT_EQ(nextwind(TRUE, 3), TRUE);
  ASSERT_EQ(delwind(FALSE, 1), TRUE);
  expect_layout({{0, 4, 1}, {5, 17, 1}});
  EXPECT_EQ(curwp, middle);
  ASSERT_EQ(delwind(FALSE, 1), TRUE);
  expect_layout({{0, 22, 1}});
  EXPECT_EQ(curwp, top);
}

TEST(DeleteWindowTest, OnlyWindowCannotBeDeleted) {
  screen();
  EXPECT_EQ(delwind(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "Can not delete this window");
  expect_layout({{0, 22, 1}});
}

TEST(DeleteWindowTest, LastWindowOntoABufferLeavesItsPositionsThere) {
  screen();
  buffer* main_bp = curbp;
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  buffer* bp = other_buffer("other text");
  // Each buffer now has a single window, so deleting the lower one takes the last window off bp,
  // and its dot and mark have to be written back into the buffer.
  show(wheadp->next, bp);
  wheadp->next->dot_offset = 4;
  wheadp->next->mark_line = bp->header->next;
  wheadp->next->mark_offset = 2;
  ASSERT_EQ(nextwind(TRUE, 2), TRUE);
  ASSERT_EQ(curbp, bp);
  ASSERT_EQ(delwind(FALSE, 1), TRUE);
  EXPECT_EQ(curbp, main_bp);
  EXPECT_EQ(bp->window_count, 0);
  EXPECT_EQ(bp->dot_line, bp->header->next);
  EXPECT_EQ(bp->dot_offset, 4);
  EXPECT_EQ(bp->mark_line, bp->header->next);
  EXPECT_EQ(bp->mark_offset, 2);
  expect_tiled();
}

TEST_F(ThreeWindows, DeleteOtherWindowsKeepsTheTextInPlace) {
  bottom->top_line = line_no(20);
  bottom->dot_line = line_no(25);
  // The bottom window must be current, as the command keeps curwp and removes the rest.
  ASSERT_EQ(nextwind(TRUE, 3), TRUE);
  ASSERT_EQ(onlywind(FALSE, 1), TRUE);
  // Line 20 stood on row 11 and stays there: the window starts 11 lines earlier.
  expect_layout({{0, 22, 9}});
  EXPECT_EQ(curwp, bottom);
  EXPECT_EQ(curwp->dot_line, line_no(25));
  EXPECT_EQ(curwp->flags & (REDRAW_MODE | REDRAW_HARD), REDRAW_MODE | REDRAW_HARD);
}

TEST_F(ThreeWindows, DeleteOtherWindowsStopsAtTheFirstLine) {
  middle->top_line = line_no(3);
  ASSERT_EQ(nextwind(TRUE, 2), TRUE);
  ASSERT_EQ(onlywind(FALSE, 1), TRUE);
  expect_layout({{0, 22, 1}});
  EXPECT_EQ(curwp, middle);
}

TEST(DeleteOtherWindowsTest, BuffersLeftWithoutWindowKeepTheirDot) {
  screen();
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  buffer* bp = other_buffer("elsewhere");
  // The window that onlywind removes is the last onto bp, so its dot offset must pass to the
  // buffer.
  show(wheadp->next, bp);
  wheadp->next->dot_offset = 5;
  ASSERT_EQ(onlywind(FALSE, 1), TRUE);
  EXPECT_EQ(bp->window_count, 0);
  EXPECT_EQ(bp->dot_offset, 5);
  expect_layout({{0, 22, 1}});
}

// ---- grow, shrink and resize ---------------------------------------------------

class TwoWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    screen();
    ASSERT_EQ(splitwind(FALSE, 1), TRUE);  // 10 rows on top, 11 below
    wheadp->next->top_line = line_no(20);
    upper = wheadp;
    lower = wheadp->next;
    for (window* wp = wheadp; wp; wp = wp->next) wp->flags = 0;
  }
  window* upper = nullptr;
  window* lower = nullptr;
};

TEST_F(TwoWindows, GrowTakesRowsFromTheWindowBelow) {
  ASSERT_EQ(enlargewind(TRUE, 3), TRUE);
  // The lower window's first row and top line move together, 11 to 14 and 20 to 23, so the lines
  // it still shows keep their screen rows.
  expect_layout({{0, 13, 1}, {14, 8, 23}});
  EXPECT_EQ(upper->flags, REDRAW_MODE | REDRAW_HARD | REDRAW_INSERTED);
  EXPECT_EQ(lower->flags, REDRAW_MODE | REDRAW_HARD | REDRAW_DELETED);
}

TEST_F(TwoWindows, GrowTheBottomWindowTakesRowsFromAbove) {
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  ASSERT_EQ(enlargewind(TRUE, 4), TRUE);
  expect_layout({{0, 6, 1}, {7, 15, 16}});
}

TEST_F(TwoWindows, GrowStopsTheTopLineAtTheEnds) {
  lower->top_line = line_no(59);
  ASSERT_EQ(enlargewind(TRUE, 5), TRUE);
  expect_layout({{0, 15, 1}, {16, 6, 61}});  // the header, not past it
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  lower->top_line = line_no(3);
  ASSERT_EQ(enlargewind(TRUE, 5), TRUE);  // the window above gives rows now
  EXPECT_EQ(lower->top_line, line_no(1));
  expect_tiled();
}

TEST_F(TwoWindows, GrowByTheNeighboursFullHeightIsImpossible) {
  // The neighbour has exactly 11 rows, so this would leave it no text row. A refused change must
  // also leave the flags untouched.
  EXPECT_EQ(enlargewind(TRUE, 11), FALSE);
  EXPECT_EQ(message(), "Impossible change");
  expect_layout({{0, 10, 1}, {11, 11, 20}});
  EXPECT_EQ(upper->flags, 0);
}

TEST_F(TwoWindows, NegativeGrowShrinksAndNegativeShrinkGrows) {
  ASSERT_EQ(enlargewind(TRUE, -2), TRUE);
  // A negative count is carried out as the opposite command, so the shrink by -2 below undoes this
  // step exactly.
  expect_layout({{0, 8, 1}, {9, 13, 18}});
  ASSERT_EQ(shrinkwind(TRUE, -2), TRUE);
  expect_layout({{0, 10, 1}, {11, 11, 20}});
}

TEST_F(TwoWindows, ShrinkGivesRowsToTheNeighbour) {
  ASSERT_EQ(shrinkwind(TRUE, 4), TRUE);
  expect_layout({{0, 6, 1}, {7, 15, 16}});
  // The flags are the reverse of a growth: the current window lost rows and its neighbour gained
  // them.
  EXPECT_EQ(upper->flags, REDRAW_MODE | REDRAW_HARD | REDRAW_DELETED);
  EXPECT_EQ(lower->flags, REDRAW_MODE | REDRAW_HARD | REDRAW_INSERTED);
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  ASSERT_EQ(shrinkwind(TRUE, 5), TRUE);  // the bottom window gives to the one above
  expect_layout({{0, 11, 1}, {12, 10, 21}});
}

TEST_F(TwoWindows, ShrinkByTheWholeWindowIsImpossible) {
  EXPECT_EQ(shrinkwind(TRUE, 10), FALSE);
  EXPECT_EQ(message(), "Impossible change");
  expect_layout({{0, 10, 1}, {11, 11, 20}});
}

TEST(GrowWindowTest, OnlyOneWindow) {
  for (command_function cmd : {enlargewind, shrinkwind}) {
    // A fresh screen for each command, so both meet a lone window in its starting state.
    screen();
    EXPECT_EQ(cmd(TRUE, 1), FALSE);
    EXPECT_EQ(message(), "Only one window");
    expect_layout({{0, 22, 1}});
  }
}

TEST_F(TwoWindows, ResizeToARowCount) {
  EXPECT_EQ(resize(FALSE, 5), TRUE);  // no argument: nothing
  expect_layout({{0, 10, 1}, {11, 11, 20}});
  EXPECT_EQ(resize(TRUE, 10), TRUE);  // already that size
  expect_layout({{0, 10, 1}, {11, 11, 20}});
  // The target becomes a difference: 10 to 5 gives 5 rows away, then 5 to 12 takes 7 back. The
  // last call needs 10 more rows while the lower window has just 9.
  EXPECT_EQ(resize(TRUE, 5), TRUE);
  expect_layout({{0, 5, 1}, {6, 16, 15}});
  EXPECT_EQ(resize(TRUE, 12), TRUE);
  expect_layout({{0, 12, 1}, {13, 9, 22}});
  EXPECT_EQ(resize(TRUE, 22), FALSE);
  EXPECT_EQ(message(), "Impossible change");
}

TEST_F(TwoWindows, ExtremeCountsChangeNothing) {
  // Written as a subtraction because 2147483648 does not fit an int literal. This value has no
  // positive counterpart in int, so a command that simply negated its count would overflow.
  const int lowest = -2147483647 - 1;
  struct Case { command_function cmd; int n; const char* msg; };
  const Case cases[] = {
      {nextwind, lowest, "Window number out of range"},
      {prevwind, lowest, "Window number out of range"},
      {enlargewind, lowest, "Impossible change"},
      {shrinkwind, lowest, "Impossible change"},
      {resize, lowest, "Impossible change"},
      {resize, 2147483647, "Impossible change"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cmd(TRUE, c.n), FALSE) << c.msg;
    EXPECT_EQ(message(), c.msg);
    expect_layout({{0, 10, 1}, {11, 11, 20}});
    EXPECT_EQ(curwp, upper);
  }
  EXPECT_EQ(mvdnwind(TRUE, lowest), TRUE);  // all the way up
  EXPECT_EQ(upper->top_line, line_no(1));
}

// ---- move-window-up / move-window-down ---------------------------------------

TEST(MoveWindowTest, DownPastTheEndLeavesTheHeaderOnTop) {
  screen(24, 5);
  put_dot(2, 3);
  ASSERT_EQ(mvdnwind(TRUE, 10), TRUE);
  EXPECT_EQ(curwp->top_line, curbp->header);
  EXPECT_EQ(curwp->dot_line, curbp->header);
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_TRUE(curwp->flags & REDRAW_HARD);
}

TEST(MoveWindowTest, DotLeftBehindGoesToTheMiddleRow) {
  screen();
  curwp->top_line = line_no(10);
  put_dot(31, 4);  // the bottom text row
  ASSERT_EQ(mvupwind(TRUE, 3), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(7));
  EXPECT_EQ(curwp->dot_line, line_no(18));
  EXPECT_EQ(curwp->dot_offset, 0);
}

TEST(MoveWindowTest, DotStillInsideStays) {
  struct Case { int f, n; int top; int dot; int want_top; };
  const Case cases[] = {
      {FALSE, 1, 10, 20, 9},   // up one line
      {TRUE, 20, 5, 6, 1},     // stops at the first line
      {TRUE, -3, 10, 20, 13},  // negative: down
      {FALSE, 1, 1, 1, 1},     // already at the first line
  };
  for (const Case& c : cases) {
    screen();
    curwp->top_line = line_no(c.top);
    put_dot(c.dot, 2);
    ASSERT_EQ(mvupwind(c.f, c.n), TRUE);
    EXPECT_EQ(curwp->top_line, line_no(c.want_top)) << c.n;
    EXPECT_EQ(curwp->dot_line, line_no(c.dot));
    EXPECT_EQ(curwp->dot_offset, 2);
  }
  screen();
  curwp->top_line = line_no(10);
  put_dot(20, 2);
  ASSERT_EQ(mvdnwind(TRUE, 2), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(12));
}

// ---- redraw requests, position, save/restore ----------------------------------

TEST(RedrawTest, ForceRowAndGarbage) {
  screen();
  sgarbf = FALSE;
  EXPECT_EQ(reposition(TRUE, -3), TRUE);
  EXPECT_EQ(curwp->force_row, -3);
  EXPECT_TRUE(curwp->flags & REDRAW_FORCE);
  // Without an argument the count 7 is ignored and the forced row becomes 0.
  EXPECT_EQ(reposition(FALSE, 7), TRUE);
  EXPECT_EQ(curwp->force_row, 0);
  EXPECT_FALSE(sgarbf);

  curwp->flags = 0;
  // A leftover value, to show that refresh resets it to 0 instead of using its own argument 9.
  curwp->force_row = 5;
  EXPECT_EQ(refresh(TRUE, 9), TRUE);  // re-centre, no clearing
  EXPECT_EQ(curwp->force_row, 0);
  EXPECT_TRUE(curwp->flags & REDRAW_FORCE);
  EXPECT_FALSE(sgarbf);
  curwp->flags = 0;
  // Without an argument the whole screen is marked as garbage, and the window's own flags are left
  // alone.
  EXPECT_EQ(refresh(FALSE, 1), TRUE);
  EXPECT_TRUE(sgarbf);
  EXPECT_EQ(curwp->flags, 0);
}

TEST(WindowPositionTest, RowOfDotCountsFromOne) {
  screen();
  curwp->top_line = line_no(3);
  put_dot(3, 4);
  EXPECT_EQ(getwpos(), 1);
  put_dot(7, 0);
  EXPECT_EQ(getwpos(), 5);
}

TEST_F(ThreeWindows, SaveAndRestoreWindow) {
  ASSERT_EQ(nextwind(TRUE, 3), TRUE);
  ASSERT_EQ(savewnd(FALSE, 1), TRUE);
  ASSERT_EQ(nextwind(TRUE, 1), TRUE);
  // Cleared after the move to the top window, so the mode line flag tested below can come only
  // from the restore.
  for (window* wp = wheadp; wp; wp = wp->next) wp->flags = 0;
  ASSERT_EQ(restwnd(FALSE, 1), TRUE);
  EXPECT_EQ(curwp, bottom);
  EXPECT_EQ(curbp, bottom->buf);
  EXPECT_TRUE(top->flags & REDRAW_MODE);

  // The bottom window is current again and is the one that was saved. Once deleted it can no
  // longer be restored, and curwp stays on the window that took its rows.
  ASSERT_EQ(delwind(FALSE, 1), TRUE);  // the saved window goes
  EXPECT_EQ(restwnd(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(No such window exists)");
  EXPECT_EQ(curwp, middle);
}

TEST(RestoreWindowTest, NothingSaved) {
  screen();
  EXPECT_EQ(restwnd(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(No such window exists)");
}

// ---- wpopup --------------------------------------------------------------------

TEST(PopupTest, SplitsALoneWindowAndPicksAnotherOne) {
  screen();
  window* only = curwp;
  // A lone window is split to get a second one. The call returns that other window but does not
  // select it.
  window* wp = wpopup();
  ASSERT_NE(wp, nullptr);
  EXPECT_NE(wp, only);
  EXPECT_EQ(curwp, only);
  expect_layout({{0, 10, 1}, {11, 11, 1}});
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  // With two windows there is no need to split again, so the layout stays as it was.
  EXPECT_EQ(wpopup(), wheadp);  // from the lower window: the top one
  expect_layout({{0, 10, 1}, {11, 11, 1}});
}

TEST(PopupTest, FailsWhenTheWindowCannotBeSplit) {
  screen(4);
  EXPECT_EQ(wpopup(), nullptr);
  EXPECT_EQ(window_count(), 1);
}

// ---- scroll-next-up / scroll-next-down -----------------------------------------

TEST_F(TwoWindows, ScrollNextPagesTheOtherWindowOnly) {
  // The fixture moved the top line but not the dot, so the dot is brought inside the window before
  // paging.
  lower->dot_line = line_no(20);
  ASSERT_EQ(scrnextdw(FALSE, 1), TRUE);
  EXPECT_EQ(curwp, upper);
  EXPECT_EQ(upper->top_line, line_no(1));
  line* paged = lower->top_line;
  EXPECT_NE(paged, line_no(20));
  ASSERT_EQ(scrnextup(FALSE, 1), TRUE);
  EXPECT_EQ(curwp, upper);
  EXPECT_EQ(lower->top_line, line_no(20));
  expect_tiled();
}

// ---- the window hook -------------------------------------------------------------

int hook_calls = 0;
window* hook_saw = nullptr;
// Bound like a command and called with no argument and a count of 1. It notes curwp at the time of
// the call, which shows that the new window is already selected when the hook runs.
int count_hook(int f, int n) {
  EXPECT_EQ(f, FALSE);
  EXPECT_EQ(n, 1);
  ++hook_calls;
  hook_saw = curwp;
  return TRUE;
}

TEST_F(ThreeWindows, HookRunsWhenAnotherWindowIsSelected) {
  // The hook is bound through the key table under the code HOOK_WINDOW, with a zero entry after
  // it.
  keytab[0] = {static_cast<int16_t>(HOOK_WINDOW), count_hook};
  keytab[1] = {0, nullptr};
  hook_calls = 0;
  ASSERT_EQ(nextwind(FALSE, 1), TRUE);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(hook_saw, middle);
  ASSERT_EQ(delwind(FALSE, 1), TRUE);
  EXPECT_EQ(hook_calls, 2);
  ASSERT_EQ(savewnd(FALSE, 1), TRUE);
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);  // neither split nor restore run it
  ASSERT_EQ(restwnd(FALSE, 1), TRUE);
  // onlywind keeps the current window, so it does not run the hook either and the count stays at
  // 2.
  ASSERT_EQ(onlywind(FALSE, 1), TRUE);
  EXPECT_EQ(hook_calls, 2);
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  // Selecting the other window and coming back are two selections, which takes the count from 2 to
  // 4.
  ASSERT_EQ(scrnextdw(FALSE, 1), TRUE);  // there and back
  EXPECT_EQ(hook_calls, 4);
}

// ---- change-screen-size and change-screen-width -------------------------------

TEST_F(ThreeWindows, ShrinkingTheScreenRemovesWindowsBelowIt) {
  ASSERT_EQ(nextwind(TRUE, 3), TRUE);
  sgarbf = FALSE;
  // Twelve rows put the message line on row 11, where the bottom window started, so that window
  // goes. The middle one ends exactly on row 10 and keeps its size.
  ASSERT_EQ(newsize(TRUE, 12), TRUE);  // rows 0..10 for windows, mode line at 10
  EXPECT_EQ(term.last_row, 11);
  expect_layout({{0, 4, 1}, {5, 5, 1}});  // middle's mode line lands on row 10
  EXPECT_EQ(curwp, top);  // the current window went: the top one takes over
  EXPECT_TRUE(sgarbf);
  EXPECT_EQ(top->buf->window_count, 2);
}

TEST_F(ThreeWindows, AWindowCanBeLeftWithItsModeLineAlone) {
  ASSERT_EQ(nextwind(TRUE, 2), TRUE);
  ASSERT_EQ(newsize(TRUE, 13), TRUE);  // the bottom window's top_row 11 is n - 2
  // The message line is now row 12, so the window at row 11 has room for its mode line alone: 11 +
  // 0 + 1 = 12 still tiles. Zero rows is therefore a valid state that the other commands must cope
  // with.
  expect_layout({{0, 4, 1}, {5, 5, 1}, {11, 0, 1}});
  EXPECT_EQ(curwp, middle);
  ASSERT_EQ(nextwind(TRUE, 3), TRUE);
  EXPECT_EQ(splitwind(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "Cannot split a 0 line window");
  EXPECT_EQ(shrinkwind(TRUE, 1), FALSE);
  EXPECT_EQ(message(), "Impossible change");
  ASSERT_EQ(nextwind(TRUE, 2), TRUE);
  EXPECT_EQ(enlargewind(TRUE, 1), FALSE);  // it has no rows to give
  EXPECT_EQ(message(), "Impossible change");
  expect_layout({{0, 4, 1}, {5, 5, 1}, {11, 0, 1}});
  // Growing the screen again gives the rows back to the bottom window.
  ASSERT_EQ(newsize(TRUE, 24), TRUE);
  expect_layout({{0, 4, 1}, {5, 5, 1}, {11, 11, 1}});
}

TEST(ScreenSizeTest, Limits) {
  screen();
  // The highest row index allowed is 30, which makes 31 rows with the message line, so 32 is the
  // first count too large. At the other end, 3 rows are one of text, a mode line and the message
  // line.
  term.max_rows = 30;
  for (int n : {2, 0, -5, 32}) {
    EXPECT_EQ(newsize(TRUE, n), FALSE) << n;
    EXPECT_EQ(message(), "%Screen size out of range");
    EXPECT_EQ(term.last_row, 23);
    // A refused size must leave the terminal and the window as they were.
    expect_layout({{0, 22, 1}});
  }
  EXPECT_EQ(newsize(TRUE, 24), TRUE);  // the present size
  EXPECT_EQ(newsize(TRUE, 3), TRUE);   // the smallest: one text row
  expect_layout({{0, 1, 1}});
  EXPECT_EQ(newsize(FALSE, 1), TRUE);  // no argument: all rows there are
  EXPECT_EQ(term.last_row, 30);
  expect_layout({{0, 29, 1}});
}

TEST(ScreenWidthTest, MarginAndShiftFollowTheWidth) {
  struct Case { int f, n; int status; int cols, margin, shift; };
  // The margin is a tenth of the width, rounded down, and the shift is the width less two margins:
  // 57 gives 5 and 57 - 10 = 47. Without an argument the width becomes the maximum, 100. The two
  // refused widths keep the values of the case before them, so the order of the cases matters.
  const Case cases[] = {
      {TRUE, 80, TRUE, 80, 8, 64},  {TRUE, 10, TRUE, 10, 1, 8},
      {TRUE, 57, TRUE, 57, 5, 47},  {FALSE, 1, TRUE, 100, 10, 80},
      {TRUE, 9, FALSE, 100, 10, 80}, {TRUE, 101, FALSE, 100, 10, 80},
  };
  screen();
  // Set after screen(), which installs the terminal, so that the maximum under test is the one in
  // force.
  term.max_cols = 100;
  ASSERT_EQ(splitwind(FALSE, 1), TRUE);
  for (const Case& c : cases) {
    for (window* wp = wheadp; wp; wp = wp->next) wp->flags = 0;
    sgarbf = FALSE;
    EXPECT_EQ(newwidth(c.f, c.n), c.status) << c.n;
    EXPECT_EQ(term.cols, c.cols);
    EXPECT_EQ(term.margin, c.margin);
    EXPECT_EQ(term.shift_size, c.shift);
    // A new width affects every window, not just the current one, so all must be flagged; a
    // refused width flags none.
    unsigned want = c.status ? REDRAW_MODE | REDRAW_HARD | REDRAW_MOVE : 0;
    for (window* wp = wheadp; wp; wp = wp->next) EXPECT_EQ(wp->flags, want);
    EXPECT_EQ(sgarbf, c.status);
    if (!c.status) {
      EXPECT_EQ(message(), "%Screen width out of range");
    }
  }
}

}  // namespace
}  // namespace qv
