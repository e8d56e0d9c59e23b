// Scroll detection: moved bands of rows are scrolled, not rewritten.
#include <gtest/gtest.h>

#include "screen_fixture.h"

using namespace qvtest;

namespace {

void redraw(unsigned flags) {
  qv::curwp->flags = static_cast<uint8_t>(flags);
  trace.clear();
  mem.chars_out = 0;
  qv::update(qv::FALSE);
}

}  // namespace

TEST(Scroll, DeletedLineNearTheTopScrollsTheRest) {
  screen_with(numbered(40));
  put_dot(3, 0);
  unlink_line(3);
  redraw(qv::REDRAW_HARD | qv::REDRAW_DELETED);
  EXPECT_NE(trace.find("<s3,2,19>"), std::string::npos) << trace;
  EXPECT_EQ(screen_row(2), padded("line 4"));
  EXPECT_EQ(screen_row(20), padded("line 22"));
  EXPECT_EQ(screen_row(21), padded("line 23"));
  EXPECT_LT(mem.chars_out, 20);  // only the row brought in at the bottom
  expect_terminal_matches_image();
}

TEST(Scroll, WithoutScrollingTheRowsAreRewritten) {
  screen_with(numbered(40), 24, 80, false);
  put_dot(3, 0);
  unlink_line(3);
  redraw(qv::REDRAW_HARD | qv::REDRAW_DELETED);
  EXPECT_EQ(trace.find("<s"), std::string::npos);
  EXPECT_EQ(screen_row(2), padded("line 4"));
  EXPECT_EQ(screen_row(21), padded("line 23"));
  expect_terminal_matches_image();
}

TEST(Scroll, FewerThanThreeMovedRowsAreRewritten) {
  screen_with(numbered(40));
  put_dot(20, 0);
  unlink_line(20);  // rows 19..21 change: two rows merely moved
  redraw(qv::REDRAW_HARD | qv::REDRAW_DELETED);
  EXPECT_EQ(trace.find("<s"), std::string::npos) << trace;
  EXPECT_EQ(screen_row(19), padded("line 21"));
  EXPECT_EQ(screen_row(21), padded("line 23"));
  expect_terminal_matches_image();
}

TEST(Scroll, InsertedLineScrollsDown) {
  screen_with(numbered(40));
  insert_line_before(3, "new text");
  put_dot(3, 0);
  redraw(qv::REDRAW_HARD | qv::REDRAW_INSERTED);
  EXPECT_NE(trace.find("<s2,3,19>"), std::string::npos) << trace;
  EXPECT_EQ(screen_row(2), padded("new text"));
  EXPECT_EQ(screen_row(3), padded("line 3"));
  EXPECT_EQ(screen_row(21), padded("line 21"));
  expect_terminal_matches_image();
}

TEST(Scroll, LineSplitInTheMiddleKeepsItsRow) {
  screen_with(numbered(40));
  set_line_text(line_no(3), "lin");
  insert_line_before(4, "e 3");
  put_dot(4, 0);
  redraw(qv::REDRAW_HARD | qv::REDRAW_INSERTED);
  EXPECT_NE(trace.find("<s3,4,18>"), std::string::npos) << trace;
  EXPECT_EQ(screen_row(2), padded("lin"));
  EXPECT_EQ(screen_row(3), padded("e 3"));
  EXPECT_EQ(screen_row(4), padded("line 4"));
  expect_terminal_matches_image();
}

TEST(Scroll, ModeLineCarriedByAScrollKeepsItsVideo) {
  // Two windows onto one buffer; deleting the first line moves both views up,
  // and the best band found is the lower window's text scrolled into the upper
  // window, which blanks the upper mode line: it must come back in reverse,
  // blanks at its ends included (the other window's fill is a space).
  qv::revexist = qv::TRUE;
  screen_with(numbered(40));
  qv::window* w1 = qv::curwp;
  w1->rows = 5;
  auto* w2 = new qv::window{};
  w2->buf = qv::curbp;
  w2->top_line = w2->dot_line = line_no(1);
  w2->top_row = 6;
  w2->rows = 16;
  w1->next = w2;
  qv::curbp->window_count = 2;
  qv::curwp = w2;
  qv::sgarbf = qv::TRUE;
  w1->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  w2->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
  expect_terminal_matches_image();
  // Whatever the windows do, after every update the terminal matches.
  for (int n = 1; n <= 4; ++n) {
    unlink_line(1);
    w2->top_line = qv::lforw(qv::curbp->header);
    w2->dot_line = w2->top_line;
    w1->top_line = qv::lforw(qv::curbp->header);
    w1->dot_line = w1->top_line;
    w1->flags = qv::REDRAW_HARD | qv::REDRAW_DELETED;
    w2->flags = qv::REDRAW_HARD | qv::REDRAW_DELETED;
    qv::update(qv::FALSE);
    expect_terminal_matches_image();
  }
}
