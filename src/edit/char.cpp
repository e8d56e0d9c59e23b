// Commands on single characters: transpose, quote, delete forward and backward.
#include "edit/edit.h"

#include "input/input.h"

namespace qv {

int twiddle(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  line* lp = curwp->dot_line;
  int d = curwp->dot_offset;
  if (d == llength(lp)) --d;
  if (d - 1 < 0) return FALSE;
  lchange(REDRAW_EDIT);
  int c = lgetc(lp, d - 1);
  lputc(lp, d - 1, lgetc(lp, d));
  lputc(lp, d, c);
  return TRUE;
}

int quote(int, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  // Read first, so that the character is taken whatever the count.
  int c = tgetc();
  if (n < 0) return FALSE;
  if (n == 0) return TRUE;
  if (c != '\n') return linsert(n, c);
  int s;
  do {
    s = lnewline();
  } while (s == TRUE && --n > 0);
  return s;
}

int forwdel(int f, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return backdel(f, opposite(n));
  if (f) start_kill();
  return ldelete(n, f);
}

int backdel(int f, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return forwdel(f, opposite(n));
  if (f) start_kill();
  int s = backchar(f, n);
  if (s != TRUE) return s;
  return ldelete(n, f);
}

}  // namespace qv
