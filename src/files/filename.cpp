// change-file-name: ties the buffer to another file (or to none).
#include "files/files.h"

#include "input/input.h"

namespace qv {

int filename(int, int) {
  if (restflag) return resterr();
  char fname[FILE_NAME_LEN];
  int s = mlreply("Name: ", fname, FILE_NAME_LEN);
  if (s == STATUS_ABORT) return s;
  forget_stamp(curbp);  // whatever is on disk under the new name, the buffer never saw it
  if (s == STATUS_FALSE) {
    curbp->file_name[0] = '\0';
  } else {
    qv::strncpy(curbp->file_name, fname, FILE_NAME_LEN - 1);
  }
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_MODE;
  }
  curbp->modes &= ~MODE_VIEW;
  return STATUS_TRUE;
}

}  // namespace qv
