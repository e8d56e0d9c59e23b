// Motion by characters, to the ends of a line and to the ends of the buffer.
#include "core/core.h"

#include "core/chars.h"

namespace qv {

int gotobol(int, int) {
  curwp->dot_offset = 0;
  return TRUE;
}

int gotoeol(int, int) {
  curwp->dot_offset = llength(curwp->dot_line);
  return TRUE;
}

// A line end counts as one step: from the start of "cd" below "ab", one step back lands at offset
// 2 of "ab". When the buffer's start stops the motion, the steps already made stay.
int backchar(int f, int n) {
  if (n < 0) return forwchar(f, opposite(n));
  while (n-- > 0) {
    if (curwp->dot_offset > 0) {
      curwp->dot_offset = char_prev(curwp->dot_line->text, curwp->dot_offset);
      continue;
    }
    line* prev = curwp->dot_line->prev;
    if (prev == curbp->header) return FALSE;
    curwp->dot_line = prev;
    curwp->dot_offset = llength(prev);
    curwp->flags |= REDRAW_MOVE;
  }
  return TRUE;
}

int forwchar(int f, int n) {
  if (n < 0) return backchar(f, opposite(n));
  while (n-- > 0) {
    line* lp = curwp->dot_line;
    if (curwp->dot_offset < llength(lp)) {
      curwp->dot_offset = char_next(lp->text, lp->used, curwp->dot_offset);
      continue;
    }
    // The header serves as the position after the last line, so dot may step onto it; only a step
    // beyond it fails.
    if (curwp->dot_line == curbp->header) return FALSE;
    curwp->dot_line = curwp->dot_line->next;
    curwp->dot_offset = 0;
    curwp->flags |= REDRAW_MOVE;
  }
  return TRUE;
}

int gotobob(int, int) {
  // In an empty buffer the header links to itself, so dot lands on the header.
  curwp->dot_line = curbp->header->next;
  curwp->dot_offset = 0;
  curwp->flags |= REDRAW_HARD;
  return TRUE;
}

int gotoeob(int, int) {
  // Text inserted here gets a new line, which insert_at_dot links in before the header.
  curwp->dot_line = curbp->header;
  curwp->dot_offset = 0;
  curwp->flags |= REDRAW_HARD;
  return TRUE;
}

}  // namespace qv
