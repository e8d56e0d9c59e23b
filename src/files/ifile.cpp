// insert-file: a file's lines inserted before the line that holds dot.
#include "files/files.h"

#include <cerrno>
#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

int ifile(const char* fname) {
  curbp->flags |= BUF_CHANGED;
  curbp->flags &= ~BUF_INVISIBLE;
  if (ffropen(fname) == IO_NOT_FOUND) {
    if (errno == ENOENT || errno == ENOTDIR) {
      mlwrite("(No such file)");
    } else {
      report_unreadable(errno);
    }
    return STATUS_FALSE;
  }
  mlwrite("(Inserting file)");
  int ks = resetkey();
  if (ks != STATUS_TRUE) {
    ffclose();
    return ks;
  }
  // New lines go before dot's line; the mark ends on the first of them.
  line* at = curwp->dot_line;
  curwp->dot_offset = 0;
  curwp->mark_line = lback(at);
  curwp->mark_offset = 0;
  long nline = 0;
  bool dos = false;
  int s = read_file_lines(at, nline, dos);
  ffclose();
  // The inserted lines take the buffer's line ends: a file whose lines all end
  // in CR LF has lost its CRs, which a save in DOS mode writes back.
  curwp->mark_line = lforw(curwp->mark_line);
  if (s != IO_EOF) curbp->flags |= BUF_TRUNCATED;
  report_lines("Inserted", s, nline, nline > 1);
  curwp->dot_line = at;
  curwp->dot_offset = 0;
  // Every window onto the buffer shows the new lines and its changed mode line.
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_MODE | REDRAW_HARD;
  }
  curbp->dot_line = curwp->dot_line;
  curbp->dot_offset = curwp->dot_offset;
  curbp->mark_line = curwp->mark_line;
  curbp->mark_offset = curwp->mark_offset;
  return s == IO_ERROR ? STATUS_FALSE : s == IO_ABORTED ? STATUS_ABORT : STATUS_TRUE;
}

int insfile(int, int) {
  if (restflag) return resterr();
  if (curbp->modes & MODE_VIEW) return rdonly();
  char fname[FILE_NAME_LEN];
  int s = mlreply("Insert file: ", fname, FILE_NAME_LEN);
  if (s != STATUS_TRUE) return s;
  s = ifile(fname);
  if (s != STATUS_TRUE) return s;
  return reposition(TRUE, -1);
}

}  // namespace qv
