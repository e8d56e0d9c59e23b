// Word wrap: breaking the line before the word that dot ends, run through
// the wrap hook when text passes the fill column.
#include "edit/edit.h"

namespace qv {

static bool blank_at_dot() {
  if (curwp->dot_offset >= llength(curwp->dot_line)) return false;
  int c = lgetc(curwp->dot_line, curwp->dot_offset);
  return c == ' ' || c == '\t';
}

// The word runs from the start of the line: there is nowhere to break before
// it, so the break goes at the end of the line.
static int break_at_end() {
  gotoeol(FALSE, 1);
  return lnewline();
}

int wrapword(int, int) {
  if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  int count = 0;
  if (!blank_at_dot()) {
    if (curwp->dot_offset == 0) return break_at_end();
    do {
      ++count;
      if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
      if (curwp->dot_offset == 0) return break_at_end();
    } while (!blank_at_dot());
  }
  if (forwdel(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  if (lnewline() != STATUS_TRUE) return STATUS_FALSE;
  while (count-- > 0)
    if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  return STATUS_TRUE;
}

}  // namespace qv
