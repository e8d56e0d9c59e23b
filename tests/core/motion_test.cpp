/*
 * Tests the motion commands: by character, by line with a goal column, to a line number, by page,
 * and between dot and mark. text_buffer() supplies the lines, a command is called directly with
 * its argument flag and count, and the tests then look at curwp. Vertical motions also depend on
 * calls before them: CMD_VERTICAL in lastflag says that curgoal still holds, otherwise the column
 * is taken from dot again. Tests that care about this set the flags by hand or go through
 * vertical().
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::dot_line_no;
using qvtest::line_no;
using qvtest::put_dot;
using qvtest::text_buffer;

// Runs a line motion as the command loop would: lastflag from the previous one.
int vertical(command_function cmd, int f, int n) {
  // Must come before thisflag is cleared, or the motion would not see that the previous command
  // was vertical.
  lastflag = thisflag;
  thisflag = 0;
  return cmd(f, n);
}

TEST(CharMotionTest, ForwardCrossesLineEndsAndStopsAtTheEnd) {
  text_buffer({"ab", "c"});
  struct Step { int n; int status; int line; int offset; };
  const Step steps[] = {
      {1, TRUE, 1, 1}, {1, TRUE, 1, 2}, {1, TRUE, 2, 0},  // over the line end
      {1, TRUE, 2, 1}, {1, TRUE, 3, 0},                   // onto the header
      {1, FALSE, 3, 0},                                   // nothing past the end
      {-2, TRUE, 2, 0}, {0, TRUE, 2, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(forwchar(FALSE, s.n), s.status) << s.n;
    EXPECT_EQ(dot_line_no(), s.line);
    EXPECT_EQ(curwp->dot_offset, s.offset);
  }
}

// From 2:1 the first step reaches 2:0, and the second crosses to the end of the line above, behind
// "ab".
TEST(CharMotionTest, BackwardGoesToThePreviousLineEnd) {
  text_buffer({"ab", "c"});
  put_dot(2, 1);
  curwp->flags = 0;
  EXPECT_EQ(backchar(FALSE, 2), TRUE);
  EXPECT_EQ(dot_line_no(), 1);
  EXPECT_EQ(curwp->dot_offset, 2);
  EXPECT_TRUE(curwp->flags & REDRAW_MOVE);
}

// FALSE means the full count was not possible, not that nothing moved: dot still goes as far as it
// can.
TEST(CharMotionTest, StepsThatWerePossibleStayTaken) {
  text_buffer({"abc"});
  put_dot(1, 2);
  EXPECT_EQ(backchar(FALSE, 5), FALSE);
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_EQ(forwchar(FALSE, 9), FALSE);
  EXPECT_EQ(curwp->dot_line, curbp->header);
  EXPECT_EQ(backchar(FALSE, -9), FALSE);  // negative: forward
}

TEST(CharMotionTest, EmptyBufferRefusesBothWays) {
  text_buffer({});
  EXPECT_EQ(forwchar(FALSE, 1), FALSE);
  EXPECT_EQ(backchar(FALSE, 1), FALSE);
  // The smallest int has no positive counterpart, so turning the count round by negating it would
  // overflow. It is written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(forwchar(TRUE, -2147483647 - 1), FALSE);  // no overflow negating
}

TEST(CharMotionTest, LineEndsAndBufferEnds) {
  text_buffer({"hello", "world"});
  put_dot(1, 2);
  EXPECT_EQ(gotoeol(FALSE, 1), TRUE);
  EXPECT_EQ(curwp->dot_offset, 5);
  EXPECT_EQ(gotobol(FALSE, 1), TRUE);
  EXPECT_EQ(curwp->dot_offset, 0);
  curwp->flags = 0;
  EXPECT_EQ(gotoeob(FALSE, 1), TRUE);
  EXPECT_EQ(curwp->dot_line, curbp->header);
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_TRUE(curwp->flags & REDRAW_HARD);
  curwp->flags = 0;
  EXPECT_EQ(gotobob(FALSE, 1), TRUE);
  EXPECT_EQ(dot_line_no(), 1);
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_TRUE(curwp->flags & REDRAW_HARD);
}

// The first motion takes the goal 10 from dot. "ccc" can offer just offset 3, but the goal is
// kept, so the longer line after it returns to 10.
TEST(LineMotionTest, GoalColumnSurvivesAShortLine) {
  text_buffer({std::string(12, 'a'), std::string(20, 'b'), "ccc", std::string(30, 'd')});
  put_dot(1, 10);
  thisflag = 0;
  const int offsets[] = {10, 3, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vertical(forwline, FALSE, 1), TRUE);
    EXPECT_EQ(dot_line_no(), i + 2);
    EXPECT_EQ(curwp->dot_offset, offsets[i]);
    EXPECT_TRUE(thisflag & CMD_VERTICAL);
  }
}

TEST(LineMotionTest, AnotherCommandBetweenTakesTheGoalAfresh) {
  text_buffer({std::string(12, 'a'), std::string(20, 'b'), "ccc", std::string(30, 'd')});
  put_dot(1, 10);
  thisflag = 0;
  vertical(forwline, FALSE, 2);
  EXPECT_EQ(curwp->dot_offset, 3);
  // Breaks the run of vertical motions, so the next one takes its goal from dot, now column 3, and
  // the old goal 10 is lost.
  thisflag = 0;  // some other command ran
  vertical(forwline, FALSE, 1);
  EXPECT_EQ(curwp->dot_offset, 3);
}

TEST(LineMotionTest, GoalColumnThroughTabs) {
  struct Case { int goal; int offset; };
  // The tab covers columns 0 to 7, so goals in that range land on it at offset 0. Column 8 is the
  // a, 9 the b, and a goal beyond the text gives the line end, 3.
  const Case cases[] = {{0, 0}, {5, 0}, {7, 0}, {8, 1}, {9, 2}, {40, 3}};
  for (const Case& c : cases) {
    text_buffer({"x", "\tab"});
    tabmask = 7;
    curgoal = c.goal;
    // Makes forwline() use the curgoal set here instead of working one out from dot.
    lastflag = CMD_VERTICAL;
    thisflag = 0;
    EXPECT_EQ(forwline(FALSE, 1), TRUE);
    EXPECT_EQ(curwp->dot_offset, c.offset) << "goal " << c.goal;
  }
}

TEST(LineMotionTest, GetgoalCountsControlCharactersAsTwo) {
  // The control character takes columns 0 and 1, so goal 1 still falls on it and goal 2 reaches
  // the a. The literal is split because "ab" would otherwise be read as part of the hex escape.
  text_buffer({"\x01" "ab", ""});
  curgoal = 1;
  EXPECT_EQ(getgoal(line_no(1)), 0);
  curgoal = 2;
  EXPECT_EQ(getgoal(line_no(1)), 1);
  EXPECT_EQ(getgoal(line_no(2)), 0);
}

// Moving down from the last line onto the header is a successful step; failure comes when dot is
// already there.
TEST(LineMotionTest, NextLineFromTheLastLineReachesTheEnd) {
  text_buffer({"one", "two"});
  put_dot(2, 2);
  EXPECT_EQ(vertical(forwline, FALSE, 1), TRUE);
  EXPECT_EQ(curwp->dot_line, curbp->header);
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_EQ(vertical(forwline, FALSE, 1), FALSE);
}

// Unlike the character motions, a line motion whose count is too large succeeds if it moved at
// all, and fails when it could not move.
TEST(LineMotionTest, CountsStopEarlyAndSucceed) {
  text_buffer({"1", "2", "3", "4"});
  put_dot(2, 0);
  EXPECT_EQ(vertical(forwline, FALSE, 100), TRUE);
  EXPECT_EQ(curwp->dot_line, curbp->header);
  EXPECT_EQ(vertical(backline, FALSE, 100), TRUE);
  EXPECT_EQ(dot_line_no(), 1);
  EXPECT_EQ(vertical(backline, FALSE, 1), FALSE);  // already on the first line
  EXPECT_EQ(vertical(backline, FALSE, -2), TRUE);  // negative: down
  EXPECT_EQ(dot_line_no(), 3);
  EXPECT_EQ(vertical(forwline, FALSE, -1), TRUE);
  EXPECT_EQ(dot_line_no(), 2);
}

TEST(LineMotionTest, EmptyBufferRefusesBothWays) {
  text_buffer({});
  EXPECT_EQ(forwline(FALSE, 1), FALSE);
  EXPECT_EQ(backline(FALSE, 1), FALSE);
}

TEST(GotoLineTest, ArgumentGivesTheLine) {
  text_buffer({"a", "bb", "ccc"});
  put_dot(3, 2);
  struct Case { int n; int status; int line; };
  const Case cases[] = {{2, TRUE, 2}, {1, TRUE, 1}, {3, TRUE, 3}, {9, TRUE, 4}};
  for (const Case& c : cases) {
    // With no vertical motion before it, gotoline() goes to the start of the line; a goal left
    // over from the previous case must not count.
    lastflag = thisflag = 0;
    EXPECT_EQ(gotoline(TRUE, c.n), c.status) << c.n;
    EXPECT_EQ(dot_line_no(), c.line) << c.n;
    EXPECT_EQ(curwp->dot_offset, 0) << c.n;
  }
}

TEST(GotoLineTest, NumbersBelowOneMoveNothing) {
  text_buffer({"a", "bb", "ccc"});
  for (int n : {0, -3}) {
    put_dot(3, 2);
    EXPECT_EQ(gotoline(TRUE, n), FALSE);
    EXPECT_EQ(dot_line_no(), 3);
    EXPECT_EQ(curwp->dot_offset, 2);
  }
}

TEST(GotoLineTest, EmptyBufferFails) {
  text_buffer({});
  EXPECT_EQ(gotoline(TRUE, 1), FALSE);
}

// Here the flag says a vertical motion came before, so dot lands in the goal column 4 rather than
// at the start of the line.
TEST(GotoLineTest, KeepsTheGoalOfAPreviousLineMotion) {
  text_buffer({"abcdef", "abcdef"});
  curgoal = 4;
  lastflag = CMD_VERTICAL;
  thisflag = 0;
  EXPECT_EQ(gotoline(TRUE, 2), TRUE);
  EXPECT_EQ(curwp->dot_offset, 4);
}

// A buffer of 100 numbered lines in a window of the given rows, top at line 1.
void numbered(int rows, bool can_scroll) {
  qvtest::install_memterm(24, 80, can_scroll);
  // A null scroll entry tells the paging code that the terminal cannot scroll, which changes the
  // page size.
  term.scroll = can_scroll ? term.scroll : nullptr;
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back(std::to_string(i));
  text_buffer(lines, rows);
}

TEST(PageMotionTest, PageSizes) {
  struct Case { int rows; bool scroll; int overlap; int f; int n; int top; };
  const Case cases[] = {
      {22, true, 0, FALSE, 1, 15},    // two thirds of 22: 14 lines
      {22, true, 3, FALSE, 1, 20},    // rows - overlap: 19
      {22, false, 0, FALSE, 1, 21},   // no scrolling: rows - 2
      {22, false, 3, FALSE, 1, 21},   // overlap only counts when scrolling
      {1, true, 0, FALSE, 1, 2},      // at least one line
      {1, false, 0, FALSE, 1, 2},
      {2, true, 5, FALSE, 1, 2},
      {22, true, 0, TRUE, 2, 45},     // n whole windows
      {22, true, 0, TRUE, 0, 1},
      {22, true, 0, TRUE, 9, 101},    // stops at the end of the buffer
  };
  for (const Case& c : cases) {
    numbered(c.rows, c.scroll);
    overlap = c.overlap;
    put_dot(1, 1);
    curwp->flags = 0;
    EXPECT_EQ(forwpage(c.f, c.n), TRUE);
    EXPECT_EQ(curwp->top_line, line_no(c.top)) << c.rows << " rows, overlap " << c.overlap;
    EXPECT_EQ(curwp->dot_line, curwp->top_line);
    EXPECT_EQ(curwp->dot_offset, 0);
    EXPECT_EQ(curwp->flags, REDRAW_HARD | REDRAW_DELETED);
  }
  // overlap is global and would otherwise change the page size in later tests.
  overlap = 0;
}

TEST(PageMotionTest, BackwardMirrorsAndStopsAtTheFirstLine) {
  numbered(22, true);
  curwp->top_line = line_no(50);
  curwp->flags = 0;
  EXPECT_EQ(backpage(FALSE, 1), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(36));
  EXPECT_EQ(curwp->dot_line, line_no(36));
  EXPECT_EQ(curwp->flags, REDRAW_HARD | REDRAW_INSERTED);
  EXPECT_EQ(backpage(TRUE, 3), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(1));
  EXPECT_EQ(backpage(FALSE, 1), TRUE);  // at the top already
  EXPECT_EQ(curwp->top_line, line_no(1));
  EXPECT_EQ(curwp->dot_line, line_no(1));
}

// With an explicit argument the page is the window height, 10 lines: 50 - 10 = 40, then 40 + 2 *
// 10 = 60.
TEST(PageMotionTest, NegativeArgumentPagesTheOtherWay) {
  numbered(10, true);
  curwp->top_line = line_no(50);
  EXPECT_EQ(forwpage(TRUE, -1), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(40));
  EXPECT_EQ(backpage(TRUE, -2), TRUE);
  EXPECT_EQ(curwp->top_line, line_no(60));
}

TEST(MarkTest, SetAndExchange) {
  qvtest::install_memterm();
  text_buffer({"abc", "def"});
  put_dot(1, 2);
  EXPECT_EQ(setmark(FALSE, 1), TRUE);
  EXPECT_EQ(qvtest::message(), "(Mark set)");
  EXPECT_EQ(curwp->mark_line, line_no(1));
  EXPECT_EQ(curwp->mark_offset, 2);
  put_dot(2, 1);
  curwp->flags = 0;
  // Dot and mark trade places, line and offset together, so a second exchange would lead back.
  EXPECT_EQ(swapmark(FALSE, 1), TRUE);
  EXPECT_EQ(curwp->dot_line, line_no(1));
  EXPECT_EQ(curwp->dot_offset, 2);
  EXPECT_EQ(curwp->mark_line, line_no(2));
  EXPECT_EQ(curwp->mark_offset, 1);
  EXPECT_TRUE(curwp->flags & REDRAW_MOVE);
}

// With no mark set the command must fail before it touches dot, and it must not create a mark
// either.
TEST(MarkTest, ExchangeWithoutAMarkFails) {
  text_buffer({"abc"});
  put_dot(1, 1);
  EXPECT_EQ(swapmark(FALSE, 1), FALSE);
  EXPECT_EQ(qvtest::message(), "No mark in this window");
  EXPECT_EQ(curwp->dot_offset, 1);
  EXPECT_EQ(curwp->mark_line, nullptr);
}

}  // namespace
}  // namespace qv
