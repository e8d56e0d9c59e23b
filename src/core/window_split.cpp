// Splitting the current window in two, and finding a second window for
// popup listings.
#include "core/core.h"
#include "core/message.h"

#include <new>


namespace qv {

int splitwind(int f, int n) {
  if (curwp->rows <= 2) {
    mlwrite("Cannot split a %d line window", curwp->rows);
    return STATUS_FALSE;
  }
  window* wp = new (std::nothrow) window{};
  if (wp == nullptr) {
    mlwrite("(OUT OF MEMORY)");
    return STATUS_FALSE;
  }
  ++curbp->window_count;
  wp->buf = curbp;
  wp->dot_line = curwp->dot_line;
  wp->dot_offset = curwp->dot_offset;
  wp->mark_line = curwp->mark_line;
  wp->mark_offset = curwp->mark_offset;
  wp->flags = 0;
  wp->force_row = 0;

  int upper = (curwp->rows - 1) / 2;
  int lower = curwp->rows - 1 - upper;

  // d: lines from the top line down to dot. Dot can sit above the top line
  // until the next update; the walk then ends after one turn of the circle.
  int d = 0;
  line* lp = curwp->top_line;
  while (lp != curwp->dot_line) {
    lp = lp->next;
    ++d;
    if (lp == curwp->top_line) break;
  }

  lp = curwp->top_line;
  if ((!f && d <= upper) || (f && n == 1)) {
    // The old window stays on top.
    if (d == upper) lp = lp->next;  // dot would sit on the new mode line
    curwp->rows = upper;
    wp->next = curwp->next;
    curwp->next = wp;
    wp->top_row = curwp->top_row + upper + 1;
    wp->rows = lower;
  } else {
    // The old window becomes the lower one and its text keeps its rows.
    window* prev = nullptr;
    for (window* p = wheadp; p != curwp; p = p->next) prev = p;
    if (prev)
      prev->next = wp;
    else
      wheadp = wp;
    wp->next = curwp;
    wp->top_row = curwp->top_row;
    wp->rows = upper;
    curwp->top_row += upper + 1;
    curwp->rows = lower;
    for (int i = 0; i < upper + 1; ++i) lp = lp->next;
  }
  curwp->top_line = lp;
  curwp->top_skip = 0;
  wp->top_line = lp;
  wp->top_skip = 0;
  curwp->flags |= REDRAW_MODE | REDRAW_HARD;
  wp->flags |= REDRAW_MODE | REDRAW_HARD;
  return STATUS_TRUE;
}

window* wpopup() {
  if (wheadp->next == nullptr && splitwind(FALSE, 0) != STATUS_TRUE) return nullptr;
  for (window* wp = wheadp; wp; wp = wp->next)
    if (wp != curwp) return wp;
  return nullptr;
}

}  // namespace qv
