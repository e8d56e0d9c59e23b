// Motion by lines with a goal column, and to a line by its number.
#include "core/core.h"

#include "core/chars.h"

namespace qv {

namespace {

// A run of line motions keeps the column at which it started.
void take_goal() {
  if (!(lastflag & CMD_VERTICAL)) curgoal = getccol(FALSE);
  thisflag |= CMD_VERTICAL;
}

void put_dot(line* lp) {
  curwp->dot_line = lp;
  curwp->dot_offset = getgoal(lp);
  curwp->flags |= REDRAW_MOVE;
}

}  // namespace

int getgoal(line* lp) {
  int col = 0;
  int i = 0;
  for (; i < llength(lp); i = char_next(lp->text, lp->used, i)) {
    const int next = char_column(col, lp->text + i, lp->used - i);
    if (next > curgoal) break;
    col = next;
  }
  return i;
}

int forwline(int f, int n) {
  if (n < 0) return backline(f, opposite(n));
  line* lp = curwp->dot_line;
  if (lp == curbp->header) return FALSE;
  take_goal();
  while (n-- > 0 && lp != curbp->header) lp = lp->next;
  put_dot(lp);
  return TRUE;
}

int backline(int f, int n) {
  if (n < 0) return forwline(f, opposite(n));
  line* lp = curwp->dot_line;
  if (lp->prev == curbp->header) return FALSE;
  take_goal();
  while (n-- > 0 && lp->prev != curbp->header) lp = lp->prev;
  put_dot(lp);
  return TRUE;
}

int goto_line(int f, int n) {
  if (n < 1) return FALSE;
  curwp->dot_line = curbp->header->next;
  curwp->dot_offset = 0;
  return forwline(f, n - 1);
}

}  // namespace qv
