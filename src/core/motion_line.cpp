// Motion by lines with a goal column, and to a line by its number.
#include "core/core.h"

#include "core/chars.h"
#include "core/message.h"

namespace qv {

namespace {

// The goal of a run of row motions: the column in the row where it started.
int rowgoal = 0;
// The last vertical motion went by rows: a line motion after it takes its goal afresh.
bool row_run = false;

// A run of line motions keeps the column at which it started.
void take_goal() {
  if (!(lastflag & CMD_VERTICAL) || row_run) curgoal = getccol(FALSE);
  row_run = false;
  thisflag |= CMD_VERTICAL;
}

// Moves dot n rows down (up for n < 0), keeping the column in the row.
int move_rows(int n) {
  line* lp = curwp->dot_line;
  int col = 0;
  int row = window_offset_row(curwp, lp, curwp->dot_offset, &col);
  if (!(lastflag & CMD_VERTICAL) || !row_run) rowgoal = col;
  row_run = true;
  thisflag |= CMD_VERTICAL;
  window_move_rows(curwp, &lp, &row, n);
  curwp->dot_line = lp;
  curwp->dot_offset = lp == curbp->header ? 0 : window_row_offset(curwp, lp, row, rowgoal);
  curwp->flags |= REDRAW_MOVE;
  return TRUE;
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

int forwrow(int f, int n) {
  if (n < 0) return backrow(f, opposite(n));
  if (curwp->dot_line == curbp->header) return FALSE;
  return move_rows(n);
}

int backrow(int f, int n) {
  if (n < 0) return forwrow(f, opposite(n));
  if (lback(curwp->dot_line) == curbp->header &&
      window_offset_row(curwp, curwp->dot_line, curwp->dot_offset, nullptr) == 0)
    return FALSE;
  return move_rows(-n);
}

int goto_line(int f, int n) {
  if (n < 1) return FALSE;
  curwp->dot_line = curbp->header->next;
  curwp->dot_offset = 0;
  return forwline(f, n - 1);
}

}  // namespace qv
