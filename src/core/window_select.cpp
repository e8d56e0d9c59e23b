// Choosing the current window: next/previous window, save/restore, the
// window hook, and the bookkeeping shared by every command that selects or
// releases a window.
#include "core/core.h"

#include "core/message.h"

namespace qv {

void upmode() {
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) wp->flags |= REDRAW_MODE;
}

void wselect(window* wp) {
  curwp = wp;
  curbp = wp->buf;
  cknewwindow();
  upmode();
}

void wleave(window* wp) {
  buffer* bp = wp->buf;
  if (--bp->window_count == 0) {
    // The buffer keeps the last window's positions until it is shown again.
    bp->dot_line = wp->dot_line;
    bp->dot_offset = wp->dot_offset;
    bp->mark_line = wp->mark_line;
    bp->mark_offset = wp->mark_offset;
  }
}

void wshow(window* wp, buffer* bp) {
  const window* other = nullptr;
  for (const window* p = wheadp; p != nullptr && other == nullptr; p = p->next) {
    if (p != wp && p->buf == bp) other = p;
  }
  wp->buf = bp;
  ++bp->window_count;
  // Positions come from the buffer at once, so that the window never points
  // into another buffer's lines.
  wp->dot_line = other ? other->dot_line : bp->dot_line;
  wp->dot_offset = other ? other->dot_offset : bp->dot_offset;
  wp->mark_line = other ? other->mark_line : bp->mark_line;
  wp->mark_offset = other ? other->mark_offset : bp->mark_offset;
  wp->top_line = wp->dot_line;
  wp->top_skip = 0;
}

void wrewind(buffer* bp) {
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf != bp) continue;
    wp->top_line = wp->dot_line = bp->header->next;
    wp->top_skip = 0;
    wp->dot_offset = 0;
    wp->mark_line = nullptr;
    wp->mark_offset = 0;
    wp->flags |= REDRAW_MODE | REDRAW_HARD;
  }
}

void wrelease(window* wp) {
  wleave(wp);
  // A saved window that is gone must not come back through a reused address.
  if (swindow == wp) swindow = nullptr;
  delete wp;
}

int nextwind(int f, int n) {
  window* wp;
  if (!f) {
    wp = curwp->next ? curwp->next : wheadp;
  } else {
    int k = 0;
    for (window* p = wheadp; p; p = p->next) ++k;
    if (n < 0) n = k + n + 1;
    if (n < 1 || n > k) {
      mlwrite("Window number out of range");
      return STATUS_FALSE;
    }
    wp = wheadp;
    while (--n > 0) wp = wp->next;
  }
  wselect(wp);
  return STATUS_TRUE;
}

int prevwind(int f, int n) {
  if (f) return nextwind(f, opposite(n));
  window* wp = wheadp;
  if (curwp == wheadp) {
    while (wp->next) wp = wp->next;
  } else {
    while (wp->next != curwp) wp = wp->next;
  }
  wselect(wp);
  return STATUS_TRUE;
}

int savewnd(int, int) {
  swindow = curwp;
  return STATUS_TRUE;
}

int restwnd(int, int) {
  for (window* wp = wheadp; wp; wp = wp->next) {
    if (wp == swindow) {
      curwp = wp;
      curbp = wp->buf;
      upmode();
      return STATUS_TRUE;
    }
  }
  mlwrite("(No such window exists)");
  return STATUS_FALSE;
}

}  // namespace qv
