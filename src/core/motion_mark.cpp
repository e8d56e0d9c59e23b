// The mark: set it, exchange it with dot.
#include "core/core.h"
#include "core/message.h"

namespace qv {

// Window and buffer are noted together because hide_stale_region compares both with the current
// ones; a window that has since switched buffers no longer counts.
int setmark(int, int) {
  curwp->mark_line = curwp->dot_line;
  curwp->mark_offset = curwp->dot_offset;
  region_shown = curwp;
  region_shown_buffer = curbp;
  mlwrite("(Mark set)");
  return TRUE;
}

// Without a mark dot stays put and FALSE comes back. Otherwise the two positions trade places, so
// a second call restores both.
int swapmark(int, int) {
  if (curwp->mark_line == nullptr) {
    mlwrite("No mark in this window");
    return FALSE;
  }
  line* lp = curwp->dot_line;
  int off = curwp->dot_offset;
  curwp->dot_line = curwp->mark_line;
  curwp->dot_offset = curwp->mark_offset;
  curwp->mark_line = lp;
  curwp->mark_offset = off;
  curwp->flags |= REDRAW_MOVE;
  return TRUE;
}

void hide_stale_region() {
  if (region_shown == nullptr) return;
  if (region_shown != curwp || curwp->buf != region_shown_buffer || curwp->mark_line == nullptr)
    region_shown = nullptr;
}

}  // namespace qv
