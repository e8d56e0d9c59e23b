// Long random runs of edits, motions and window changes: after every update the
// terminal shows exactly the physical image, the image equals the virtual
// screen, and every text row shows its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "random_edits.h"

using namespace qvtest;

namespace {

// Lines of the window in order from top_line, "" past the buffer's end.
std::string expected_row(const qv::window* wp, int i) {
  const qv::line* lp = wp->top_line;
  for (int k = 0; k < i && lp != wp->buf->header; ++k) lp = lforw(lp);
  if (lp == wp->buf->header) return padded("");
  return padded(std::string(ltext(lp), llength(lp)));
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

void run(unsigned seed, bool can_scroll, bool two_windows) {
  qv::revexist = qv::TRUE;
  screen_with(numbered(60), 24, 80, can_scroll);
  if (two_windows) make_two_windows();
  std::mt19937 rng(seed);
  int serial = 0;
  for (int step = 0; step < 400; ++step) {
    random_step(rng, two_windows, serial);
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
