// find-file and view-file: a file in the current window, view-file read-only.
#include "files/files.h"

#include "display/display.h"
#include "input/input.h"

namespace qv {

int filefind(int, int) {
  if (restflag) return resterr();
  char fname[FILE_NAME_LEN];
  int s = mlreply("Find file: ", fname, FILE_NAME_LEN);
  if (s != STATUS_TRUE) return s;
  return getfile(fname, TRUE);
}

int viewfile(int, int) {
  if (restflag) return resterr();
  char fname[FILE_NAME_LEN];
  int s = mlreply("View file: ", fname, FILE_NAME_LEN);
  if (s != STATUS_TRUE) return s;
  s = getfile(fname, FALSE);
  if (s == STATUS_TRUE) {
    curwp->buf->modes |= MODE_VIEW;
    upmode();
  }
  return s;
}

}  // namespace qv
