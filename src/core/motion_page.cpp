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
  if (screen_scrolls())
    size = overlap != 0 ? curwp->rows - overlap : 2 * (curwp->rows / 3);
  else
    size = curwp->rows - 2;
  return size > 0 ? size : 1;
}

void show_from(line* lp, unsigned flags) {
  curwp->top_line = lp;
  curwp->dot_line = lp;
  curwp->dot_offset = 0;
  curwp->flags |= REDRAW_HARD | flags;
}

}  // namespace

int forwpage(int f, int n) {
  if (f && n < 0) return backpage(f, opposite(n));
  line* lp = curwp->top_line;
  for (int i = page_size(f, n); i > 0 && lp != curbp->header; --i) lp = lp->next;
  show_from(lp, REDRAW_DELETED);
  return TRUE;
}

int backpage(int f, int n) {
  if (f && n < 0) return forwpage(f, opposite(n));
  line* lp = curwp->top_line;
  for (int i = page_size(f, n); i > 0 && lp->prev != curbp->header; --i) lp = lp->prev;
  show_from(lp, REDRAW_INSERTED);
  return TRUE;
}

}  // namespace qv
