// Reframing the current window: redraw requests and moving the window over
// its text, plus the row of dot within the window.
#include "core/core.h"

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

int mvupwind(int, int n) {
  line* header = curbp->header;
  line* lp = curwp->top_line;
  if (n >= 0) {
    while (n-- > 0 && lp->prev != header) lp = lp->prev;
  } else {
    while (n++ < 0 && lp != header) lp = lp->next;
  }
  curwp->flags |= REDRAW_HARD;
  curwp->top_line = lp;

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
