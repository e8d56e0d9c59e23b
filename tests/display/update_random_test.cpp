// Long random runs of edits, motions and window changes: after every update the
// terminal shows exactly the physical image, the image equals the virtual
// screen, and every text row shows its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "random_edits.h"

using namespace qvtest;

namespace {

// The rows of an ASCII text without tabs `width` columns wide, worked out
// from the rule: as long as fits, broken after the last blank, at the edge
// where there is none; a last row filled to the edge leaves an empty one.
std::vector<std::string> wrap_text(const std::string& text, size_t width) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (text.size() - start > width) {
    size_t blank = text.rfind(' ', start + width - 1);
    size_t end = blank == std::string::npos || blank < start ? start + width : blank + 1;
    rows.push_back(text.substr(start, end - start));
    start = end;
  }
  rows.push_back(text.substr(start));
  if (text.size() - start == width) rows.push_back("");
  return rows;
}

// SWRAP: row i of the window, from row top_skip of top_line on.
std::string expected_wrapped_row(const qv::window* wp, int i) {
  const qv::line* lp = wp->top_line;
  int skip = wp->top_skip;
  while (lp != wp->buf->header) {
    const std::vector<std::string> rows = wrap_text(std::string(ltext(lp), llength(lp)), 80);
    if (i < static_cast<int>(rows.size()) - skip) return padded(rows[static_cast<size_t>(i + skip)]);
    i -= static_cast<int>(rows.size()) - skip;
    skip = 0;
    lp = lforw(lp);
  }
  return padded("");
}

// Lines of the window in order from top_line, "" past the buffer's end.
std::string expected_row(const qv::window* wp, int i) {
  if (wp->buf->modes & qv::MODE_SWRAP) return expected_wrapped_row(wp, i);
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

void run(unsigned seed, bool can_scroll, bool two_windows, bool wrapped = false) {
  qv::revexist = qv::TRUE;
  std::vector<std::string> lines = numbered(60);
  if (wrapped) {
    // Lines of one to four rows, blanks among the words.
    for (size_t i = 0; i < lines.size(); ++i)
      for (size_t k = 0; k < (i * 37) % 250; k += 6) lines[i] += (i + k) % 5 == 0 ? " wordy" : " w";
  }
  screen_with(lines, 24, 80, can_scroll);
  random_line_max = wrapped ? 300 : 60;
  random_blanks = wrapped;
  if (wrapped) qv::curbp->modes |= qv::MODE_SWRAP;
  if (two_windows) make_two_windows();
  std::mt19937 rng(seed);
  int serial = 0;
  int split_tops = 0;  // updates after which a window's top row was inside a line
  for (int step = 0; step < 400; ++step) {
    random_step(rng, two_windows, serial);
    qv::update(qv::FALSE);
    check_screen(step);
    if (::testing::Test::HasFatalFailure()) break;
    for (const qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next) split_tops += wp->top_skip > 0;
  }
  random_line_max = 60;
  random_blanks = false;
  if (::testing::Test::HasFatalFailure()) return;
  if (wrapped)
    EXPECT_GT(split_tops, 0);
  else
    EXPECT_EQ(split_tops, 0);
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
// Long lines shown on several rows: every row is the right row of its line.
TEST(UpdateRandom, WrappedOneWindow) { run(6, true, false, true); }
TEST(UpdateRandom, WrappedTwoWindows) { run(7, true, true, true); }
TEST(UpdateRandom, WrappedTwoWindowsNoScroll) { run(8, false, true, true); }
