// Commands on whole lines: open-line, newline, delete-blank-lines and
// kill-to-end-of-line.
#include "edit/edit.h"

#include "core/message.h"

#include "input/input.h"

namespace qv {

// Breaks go in through lnewline and text goes out through ldelete, which works forward from dot,
// so dot is placed first. The commands refuse a VIEW buffer before moving dot, and a loop that
// fails or is interrupted keeps the breaks already made.
int openline(int f, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return FALSE;
  if (n == 0) return TRUE;
  for (int i = 0; i < n; ++i) {
    int s = lnewline();
    if (s != TRUE) return s;
    if (interrupted()) return STATUS_FALSE;
  }
  // Each break counts as one character, so n steps back return dot to where it started.
  return backchar(f, n);
}

int newline(int, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return FALSE;
  if (n == 1 && (curbp->modes & MODE_CMODE) && curwp->dot_line != curbp->header) return cinsert();
  if ((curbp->modes & MODE_WRAP) && fillcol > 0 && getccol(FALSE) > fillcol)
    up_execute(HOOK_WRAP, FALSE, 1);
  for (int i = 0; i < n; ++i) {
    int s = lnewline();
    if (s != TRUE) return s;
    curwp->flags |= REDRAW_INSERTED;
    if (interrupted()) return STATUS_FALSE;
  }
  return TRUE;
}

// From a blank line the whole run around dot goes; from a line with text, the blanks below it. A
// run that opens the buffer keeps its first line.
int deblank(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  line* header = curbp->header;
  line* above = curwp->dot_line;
  while (llength(above) == 0 && lback(above) != header) above = lback(above);
  int blank = 0;
  for (line* lp = lforw(above); lp != header && llength(lp) == 0; lp = lforw(lp)) ++blank;
  if (blank == 0) return TRUE;
  curwp->dot_line = lforw(above);
  curwp->dot_offset = 0;
  return ldelete(blank, FALSE);
}

int killtext(int f, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  start_kill();
  line* lp = curwp->dot_line;
  long chunk;
  if (!f) {
    chunk = llength(lp) - curwp->dot_offset;
    // At the end of a line the break itself is killed, joining the next line.
    if (chunk == 0) chunk = 1;
  } else if (n == 0) {
    chunk = curwp->dot_offset;
    curwp->dot_offset = 0;
  } else if (n > 0) {
    // With n = 2, dot at 3 of 10 characters and 5 on the next line: 8 + 6 = 14.
    chunk = llength(lp) - curwp->dot_offset + 1;
    line* next = lforw(lp);
    for (int i = 1; i < n; ++i) {
      if (next == curbp->header) return FALSE;
      chunk += llength(next) + 1;
      next = lforw(next);
    }
  } else {
    mlwrite("neg kill");
    return FALSE;
  }
  if (chunk > 2147483647) chunk = 2147483647;
  const int status = ldelete(static_cast<int>(chunk), TRUE);
  if (status == TRUE) kill_to_clipboard();
  return status;
}

int putctext(const char* s) {
  curwp->dot_offset = 0;
  int status = killtext(TRUE, 1);
  if (status != TRUE) return status;
  status = linstr(s);
  if (status != TRUE) return status;
  // killtext took the line's break too, so it is put back here.
  status = lnewline();
  backline(TRUE, 1);
  return status;
}

}  // namespace qv
