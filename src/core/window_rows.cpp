// Moving by screen rows over a window's lines: built on the rows each line
// takes (window_line_rows), so it counts lines outside SWRAP.
#include "core/core.h"
#include "core/message.h"

namespace qv {

int window_move_rows(const window* wp, line** lpp, int* row, int n) {
  const line* hdr = wp->buf->header;
  line* lp = *lpp;
  int r = *row;
  int moved = 0;
  if (n > 0) {
    while (moved < n) {
      const int rows = window_line_rows(wp, lp);
      if (r + 1 < rows) {
        const int step = rows - 1 - r < n - moved ? rows - 1 - r : n - moved;
        r += step;
        moved += step;
      } else if (lp != hdr) {
        lp = lforw(lp);
        r = 0;
        ++moved;
      } else {
        break;
      }
    }
  } else {
    while (moved < -n) {
      if (r > 0) {
        const int step = r < -n - moved ? r : -n - moved;
        r -= step;
        moved += step;
      } else if (lback(lp) != hdr) {
        lp = lback(lp);
        r = window_line_rows(wp, lp) - 1;
        ++moved;
      } else {
        break;
      }
    }
  }
  *lpp = lp;
  *row = r;
  return moved;
}

}  // namespace qv
