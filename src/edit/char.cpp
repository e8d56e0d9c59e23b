// Commands on single characters: transpose, quote, delete forward and backward.
#include "edit/edit.h"

#include "core/chars.h"

#include "input/input.h"

#include <cstring>
#include <string>

namespace qv {

int twiddle(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  line* lp = curwp->dot_line;
  int d = curwp->dot_offset;
  if (!utf8mode) {
    if (d == llength(lp)) --d;
    if (d - 1 < 0) return FALSE;
    lchange(REDRAW_EDIT);
    int c = lgetc(lp, d - 1);
    lputc(lp, d - 1, lgetc(lp, d));
    lputc(lp, d, c);
    return TRUE;
  }
  // The characters before and at dot change places; at the end of the line,
  // the last two. Dot stays on the character that moved right.
  const bool at_end = d == llength(lp);
  if (at_end) {
    if (d == 0) return FALSE;
    d = char_prev(ltext(lp), d);
  }
  if (d == 0) return FALSE;
  const int a = char_prev(ltext(lp), d);
  const int e = char_next(ltext(lp), llength(lp), d);
  lchange(REDRAW_EDIT);
  // Byte by byte through lputc, so that the change is recorded for undo.
  const std::string swapped = std::string(ltext(lp) + d, static_cast<size_t>(e - d)) +
                              std::string(ltext(lp) + a, static_cast<size_t>(d - a));
  for (size_t i = 0; i < swapped.size(); ++i) {
    lputc(lp, a + static_cast<int>(i), static_cast<unsigned char>(swapped[i]));
  }
  if (!at_end) curwp->dot_offset = a + (e - d);
  return TRUE;
}

int quote(int, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  // Read first, so that the character is taken whatever the count.
  int c = tgetc();
  char seq[4];
  const int len = tgetseq(c, seq);
  if (n < 0) return FALSE;
  if (n == 0) return TRUE;
  if (len > 1) {
    while (n-- > 0)
      for (int i = 0; i < len; ++i)
        if (linsert(1, static_cast<unsigned char>(seq[i])) != TRUE) return FALSE;
    return TRUE;
  }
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
  return ldelete(char_span(curwp->dot_line, curwp->dot_offset, n, curbp->header), f);
}

int backdel(int f, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return forwdel(f, opposite(n));
  if (f) start_kill();
  int s = backchar(f, n);
  if (s != TRUE) return s;
  return ldelete(char_span(curwp->dot_line, curwp->dot_offset, n, curbp->header), f);
}

}  // namespace qv
