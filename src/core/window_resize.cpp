// Moving the border between the current window and a neighbour.
#include "core/core.h"
#include "core/message.h"


namespace qv {

// The window that trades rows with curwp: the one below, or above at the bottom.
static window* neighbour(bool* below) {
  if (curwp->next) {
    *below = true;
    return curwp->next;
  }
  *below = false;
  // curwp is last here, and both callers have already turned away a lone window, so curwp has a
  // predecessor for this walk to find.
  window* wp = wheadp;
  while (wp->next != curwp) wp = wp->next;
  return wp;
}

// Stops at the buffer's first line, so near the start the result is fewer than n lines back.
static line* back_lines(line* lp, int n, line* header) {
  while (n-- > 0 && lp->prev != header) lp = lp->prev;
  return lp;
}

// Can end on header itself, the position past the last line.
static line* forw_lines(line* lp, int n, line* header) {
  while (n-- > 0 && lp != header) lp = lp->next;
  return lp;
}

int enlargewind(int f, int n) {
  if (n < 0) return shrinkwind(f, opposite(n));
  if (wheadp->next == nullptr) {
    mlwrite("Only one window");
    return STATUS_FALSE;
  }
  bool below;
  window* adj = neighbour(&below);
  // The neighbour must keep at least one row: with 5 rows it can give up 4, not 5.
  if (adj->rows <= n) {
    mlwrite("Impossible change");
    return STATUS_FALSE;
  }
  if (below) {
    // The neighbour loses its top n rows, so its top line advances equally; with one row per line,
    // the remaining text stays put on the screen.
    adj->top_line = forw_lines(adj->top_line, n, adj->buf->header);
    adj->top_skip = 0;
    adj->top_row += n;
  } else {
    curwp->top_line = back_lines(curwp->top_line, n, curbp->header);
    curwp->top_skip = 0;
    curwp->top_row -= n;
  }
  curwp->rows += n;
  adj->rows -= n;
  curwp->flags |= REDRAW_MODE | REDRAW_HARD | REDRAW_INSERTED;
  adj->flags |= REDRAW_MODE | REDRAW_HARD | REDRAW_DELETED;
  return STATUS_TRUE;
}

int shrinkwind(int f, int n) {
  if (n < 0) return enlargewind(f, opposite(n));
  if (wheadp->next == nullptr) {
    mlwrite("Only one window");
    return STATUS_FALSE;
  }
  if (curwp->rows <= n) {
    mlwrite("Impossible change");
    return STATUS_FALSE;
  }
  bool below;
  window* adj = neighbour(&below);
  if (below) {
    adj->top_line = back_lines(adj->top_line, n, adj->buf->header);
    adj->top_skip = 0;
    adj->top_row -= n;
  } else {
    curwp->top_line = forw_lines(curwp->top_line, n, curbp->header);
    curwp->top_skip = 0;
    curwp->top_row += n;
  }
  curwp->rows -= n;
  adj->rows += n;
  curwp->flags |= REDRAW_MODE | REDRAW_HARD | REDRAW_DELETED;
  adj->flags |= REDRAW_MODE | REDRAW_HARD | REDRAW_INSERTED;
  return STATUS_TRUE;
}

int resize(int f, int n) {
  if (!f || curwp->rows == n) return STATUS_TRUE;
  // Any count can come from a macro: keep the difference inside an int.
  long long change = static_cast<long long>(n) - curwp->rows;
  if (change > 2147483647) change = 2147483647;
  // Stops one short of the smallest int, whose negation would not fit.
  if (change < -2147483647) change = -2147483647;
  // A negative change ends in shrinkwind: going from 10 rows to 6 passes -4, which hands 4 rows to
  // the neighbour.
  return enlargewind(TRUE, static_cast<int>(change));
}

}  // namespace qv
