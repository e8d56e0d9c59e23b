// Reframing the current window: redraw requests and moving the window over
// its text, plus the row of dot within the window.
#include "core/core.h"
#include "core/message.h"

namespace qv {

int reposition(int f, int n) {
  curwp->force_row = f ? n : 0;
  curwp->flags |= REDRAW_FORCE;
  return STATUS_TRUE;
}

int refresh(int f, int) {
  if (!f) {
    sgarbf = TRUE;
  } else {
    curwp->force_row = 0;
    curwp->flags |= REDRAW_FORCE;
  }
  return STATUS_TRUE;
}

namespace {

// mvupwind in SWRAP: the window moves by screen rows.
int move_window_rows(int n) {
  line* lp = curwp->top_line;
  int row = curwp->top_skip;
  const int top_rows = window_line_rows(curwp, lp);
  if (row >= top_rows) row = top_rows - 1;
  window_move_rows(curwp, &lp, &row, n >= 0 ? -n : n == -2147483647 - 1 ? 2147483647 : -n);
  curwp->top_line = lp;
  curwp->top_skip = row;
  curwp->flags |= REDRAW_HARD;
  // Dot stays put while it is still inside the window, else goes to the
  // start of the middle row.
  line* dl = curwp->dot_line;
  int drow = window_offset_row(curwp, dl, curwp->dot_offset, nullptr);
  line* walk = lp;
  int wrow = row;
  for (int i = 0; i < curwp->rows; ++i) {
    if (walk == dl && wrow == drow) return STATUS_TRUE;
    if (window_move_rows(curwp, &walk, &wrow, 1) == 0) break;
  }
  walk = lp;
  wrow = row;
  window_move_rows(curwp, &walk, &wrow, curwp->rows / 2);
  curwp->dot_line = walk;
  curwp->dot_offset = window_row_start(curwp, walk, wrow);
  return STATUS_TRUE;
}

}  // namespace

int mvupwind(int, int n) {
  if (curbp->modes & MODE_SWRAP) return move_window_rows(n);
  line* header = curbp->header;
  line* lp = curwp->top_line;
  if (n >= 0) {
    while (n-- > 0 && lp->prev != header) lp = lp->prev;
  } else {
    while (n++ < 0 && lp != header) lp = lp->next;
  }
  curwp->flags |= REDRAW_HARD;
  curwp->top_line = lp;
  curwp->top_skip = 0;

  // Dot stays put while it is still inside the window.
  for (int i = 0; i < curwp->rows; ++i) {
    if (lp == curwp->dot_line) return STATUS_TRUE;
    if (lp == header) break;
    lp = lp->next;
  }
  lp = curwp->top_line;
  for (int i = curwp->rows / 2; i > 0 && lp != header; --i) lp = lp->next;
  curwp->dot_line = lp;
  curwp->dot_offset = 0;
  return STATUS_TRUE;
}

int mvdnwind(int f, int n) { return mvupwind(f, opposite(n)); }

int getwpos() {
  if (curbp->modes & MODE_SWRAP) {
    // Rows from the window's top to dot's row, counted from 1.
    line* lp = curwp->top_line;
    int r = curwp->top_skip;
    const int drow = window_offset_row(curwp, curwp->dot_line, curwp->dot_offset, nullptr);
    int row = 1;
    while (!(lp == curwp->dot_line && r == drow)) {
      if (window_move_rows(curwp, &lp, &r, 1) == 0) break;
      ++row;
    }
    if (lp == curwp->dot_line && r == drow) return row;
  }
  int row = 1;
  line* lp = curwp->top_line;
  // Dot can lie above top_line until the next update reframes; the walk then
  // runs around the circular list, which always comes back to dot.
  while (lp != curwp->dot_line) {
    lp = lp->next;
    ++row;
    if (lp == curwp->top_line) break;  // dot not in this buffer: broken invariant
  }
  return row;
}

}  // namespace qv
