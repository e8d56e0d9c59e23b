// Long random runs of edits, motions and window changes: after every update the
// terminal shows exactly the physical image, the image equals the virtual
// screen, and every text row shows its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "screen_fixture.h"

using namespace qvtest;

namespace {

// Lines of the window in order from top_line, "" past the buffer's end.
std::string expected_row(const qv::window* wp, int i) {
  const qv::line* lp = wp->top_line;
  for (int k = 0; k < i && lp != wp->buf->header; ++k) lp = lp->next;
  if (lp == wp->buf->header) return padded("");
  return padded(std::string(lp->text, lp->used));
}

void check_screen(int step) {
  for (int r = 0; r < qv::term.last_row; ++r) {
    ASSERT_EQ(mem.grid[r], prow(r)) << "terminal row " << r << " at step " << step;
    ASSERT_EQ(vrow(r), prow(r)) << "image row " << r << " at step " << step;
  }
  for (const qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next) {
    for (int i = 0; i < wp->rows; ++i)
      ASSERT_EQ(screen_row(wp->top_row + i), expected_row(wp, i))
          << "window row " << i << " at step " << step;
    // The mode line is in reverse video where the terminal can.
    ASSERT_EQ(mem.attr[wp->top_row + wp->rows], std::string(80, 'R')) << "step " << step;
  }
  // Dot is on screen where update put the cursor.
  ASSERT_EQ(mem.row, qv::currow);
}

int line_count() {
  int n = 0;
  for (qv::line* lp = qv::curbp->header->next; lp != qv::curbp->header; lp = lp->next) ++n;
  return n;
}

int dot_no() { return dot_line_no(); }

// As the line primitives flag a change: a buffer in several windows is
// always redrawn in full.
void flag_all(unsigned f) {
  if (qv::curbp->window_count != 1) f = qv::REDRAW_HARD;
  for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next)
    if (wp->buf == qv::curbp) wp->flags |= static_cast<uint8_t>(f);
}

// Keeps every window's dot and top on live lines after line n was removed.
void repair_after_unlink(qv::line* gone, qv::line* next) {
  for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next) {
    if (wp->dot_line == gone) {
      wp->dot_line = next;
      wp->dot_offset = 0;
    }
    if (wp->top_line == gone) wp->top_line = next;
  }
}

void run(unsigned seed, bool can_scroll, bool two_windows) {
  qv::revexist = qv::TRUE;
  screen_with(numbered(60), 24, 80, can_scroll);
  if (two_windows) {
    qv::curwp->rows = 9;
    auto* w2 = new qv::window{};
    w2->buf = qv::curbp;
    w2->top_line = w2->dot_line = line_no(1);
    w2->top_row = 10;
    w2->rows = 12;
    w2->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
    qv::curwp->next = w2;
    qv::curbp->window_count = 2;
    qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
    qv::update(qv::FALSE);
  }
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int serial = 0;
  for (int step = 0; step < 400; ++step) {
    int n = line_count();
    switch (pick(8)) {
      case 0: {  // type a character at the end of the dot line
        qv::line* lp = qv::curwp->dot_line;
        if (lp == qv::curbp->header || lp->used > 60) break;
        std::string s(lp->text, lp->used);
        s += static_cast<char>('a' + pick(26));
        set_text(lp, s);
        qv::curwp->dot_offset = lp->used;
        flag_all(qv::REDRAW_EDIT);
        break;
      }
      case 1: {  // delete the dot line
        if (n < 2 || qv::curwp->dot_line == qv::curbp->header) break;
        qv::line* lp = qv::curwp->dot_line;
        lp->prev->next = lp->next;
        lp->next->prev = lp->prev;
        repair_after_unlink(lp, lp->next);
        flag_all(qv::REDRAW_HARD | qv::REDRAW_DELETED);
        break;
      }
      case 2: {  // open a new line above dot
        int at = dot_no();
        if (at < 1) at = n + 1;
        insert_line_before(at, "new " + std::to_string(++serial));
        qv::line* lp = line_no(at);
        for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next)
          if (wp->top_line == lp->next && wp != qv::curwp) wp->top_line = lp;
        qv::curwp->dot_line = lp;
        qv::curwp->dot_offset = 0;
        flag_all(qv::REDRAW_HARD | qv::REDRAW_INSERTED);
        break;
      }
      case 3:    // move dot a little
      case 4: {
        int to = dot_no() + pick(7) - 3;
        if (to < 1) to = 1;
        if (to > n) to = n;
        put_dot(to, 0);
        qv::curwp->flags |= qv::REDRAW_MOVE;
        break;
      }
      case 5: {  // jump anywhere, or to the end
        int to = pick(n + 1) + 1;
        if (to > n) {
          qv::curwp->dot_line = qv::curbp->header;
          qv::curwp->dot_offset = 0;
        } else {
          put_dot(to, 0);
        }
        qv::curwp->flags |= qv::REDRAW_MOVE;
        break;
      }
      case 6:  // switch windows
        if (two_windows) {
          qv::curwp = qv::curwp->next != nullptr ? qv::curwp->next : qv::wheadp;
          qv::upmode();
        }
        break;
      case 7:  // page down or up by hand
        if (pick(2) == 0) {
          int to = dot_no() + 20;
          put_dot(to > n ? n : to, 0);
          qv::curwp->top_line = qv::curwp->dot_line;
          qv::curwp->flags |= qv::REDRAW_HARD | qv::REDRAW_DELETED;
        } else {
          int to = dot_no() - 20;
          put_dot(to < 1 ? 1 : to, 0);
          qv::curwp->top_line = qv::curwp->dot_line;
          qv::curwp->flags |= qv::REDRAW_HARD | qv::REDRAW_INSERTED;
        }
        break;
    }
    qv::update(qv::FALSE);
    check_screen(step);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The run went through the scrolling paths, not only through rewrites.
  long scrolls = std::count(mem.log.begin(), mem.log.end(), 's');
  if (can_scroll)
    EXPECT_GT(scrolls, 5);
  else
    EXPECT_EQ(scrolls, 0);
}

}  // namespace

TEST(UpdateRandom, OneWindowScrolling) { run(1, true, false); }
TEST(UpdateRandom, OneWindowNoScroll) { run(2, false, false); }
TEST(UpdateRandom, TwoWindowsScrolling) { run(3, true, true); }
TEST(UpdateRandom, TwoWindowsOtherSeed) { run(4, true, true); }
TEST(UpdateRandom, TwoWindowsNoScroll) { run(5, false, true); }
