// Changing the number of screen rows and columns the windows use.
#include "core/core.h"

#include "display/display.h"

namespace qv {

// Both commands check the requested size against the limits in term, change the windows, then set
// term and sgarbf; a refused size changes nothing. Growing gives the new rows to the bottom
// window, while shrinking releases windows that start too low and shortens one that reaches too
// far.
int newsize(int f, int n) {
  if (!f) n = term.max_rows + 1;
  if (n <= 2 || n > term.max_rows + 1) {
    mlwrite("%%Screen size out of range");
    return STATUS_FALSE;
  }
  if (n - 1 == term.last_row) return STATUS_TRUE;

  if (n - 1 > term.last_row) {
    window* wp = wheadp;
    while (wp->next) wp = wp->next;
    // With n = 24 and top_row 10 the window gets 12 rows, 10 to 21, leaving rows 22 and 23 below
    // it.
    wp->rows = n - wp->top_row - 2;
    wp->flags |= REDRAW_MODE | REDRAW_HARD;
  } else {
    window* last_kept = nullptr;
    window* wp = wheadp;
    while (wp) {
      window* next = wp->next;
      if (wp->top_row > n - 2) {
        // curwp must leave the window before wrelease, and curbp follows it.
        if (wp == curwp) curwp = wheadp;
        curbp = curwp->buf;
        wrelease(wp);
      } else {
        last_kept = wp;
        if (wp->top_row + wp->rows - 1 >= n - 2) {
          wp->rows = n - wp->top_row - 2;
          wp->flags |= REDRAW_MODE | REDRAW_HARD;
        }
      }
      wp = next;
    }
    // The top window always has top_row 0 and is kept, since n - 2 >= 1.
    last_kept->next = nullptr;
  }
  term.last_row = n - 1;
  sgarbf = TRUE;
  return STATUS_TRUE;
}

int newwidth(int f, int n) {
  if (!f) n = term.max_cols;
  if (n <= 9 || n > term.max_cols) {
    mlwrite("%%Screen width out of range");
    return STATUS_FALSE;
  }
  term.cols = n;
  term.margin = n / 10;
  term.shift_size = n - 2 * term.margin;
  for (window* wp = wheadp; wp; wp = wp->next) wp->flags |= REDRAW_MODE | REDRAW_HARD | REDRAW_MOVE;
  sgarbf = TRUE;
  return STATUS_TRUE;
}

}  // namespace qv
