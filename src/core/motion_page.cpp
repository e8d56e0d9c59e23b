// Motion by pages.
#include "core/core.h"
#include "core/message.h"

namespace qv {

namespace {

// Lines moved by a page command; 0 moves nothing.
int page_size(int f, int n) {
  if (f) {
    long long size = static_cast<long long>(n) * curwp->rows;
    return size > 2147483647 ? 2147483647 : static_cast<int>(size);
  }
  int size;
  // With 24 rows, an overlap of 2 gives 22 lines, and an overlap of 0 gives 2 * (24 / 3) = 16.
  if (screen_scrolls())
    size = overlap != 0 ? curwp->rows - overlap : 2 * (curwp->rows / 3);
  else
    size = curwp->rows - 2;
  return size > 0 ? size : 1;
}

void show_from(line* lp, unsigned flags) {
  curwp->top_line = lp;
  curwp->top_skip = 0;
  curwp->dot_line = lp;
  curwp->dot_offset = 0;
  curwp->flags |= REDRAW_HARD | flags;
}

// In SWRAP a page counts screen rows: the window's top moves by them and dot
// goes to the start of the new top row.
bool page_rows(int rows) {
  if ((curbp->modes & MODE_SWRAP) == 0) return false;
  line* lp = curwp->top_line;
  int row = curwp->top_skip;
  const int top_rows = window_line_rows(curwp, lp);
  if (row >= top_rows) row = top_rows - 1;
  window_move_rows(curwp, &lp, &row, rows);
  curwp->top_line = lp;
  curwp->top_skip = row;
  curwp->dot_line = lp;
  curwp->dot_offset = window_row_start(curwp, lp, row);
  curwp->flags |= REDRAW_HARD | (rows > 0 ? REDRAW_DELETED : REDRAW_INSERTED);
  return true;
}

}  // namespace

int forwpage(int f, int n) {
  if (f && n < 0) return backpage(f, opposite(n));
  if (page_rows(page_size(f, n))) return TRUE;
  line* lp = curwp->top_line;
  for (int i = page_size(f, n); i > 0 && lp != curbp->header; --i) lp = lp->next;
  show_from(lp, REDRAW_DELETED);
  return TRUE;
}

int backpage(int f, int n) {
  if (f && n < 0) return forwpage(f, opposite(n));
  if (page_rows(-page_size(f, n))) return TRUE;
  line* lp = curwp->top_line;
  for (int i = page_size(f, n); i > 0 && lp->prev != curbp->header; --i) lp = lp->prev;
  show_from(lp, REDRAW_INSERTED);
  return TRUE;
}

}  // namespace qv
