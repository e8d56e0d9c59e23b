// save-file and write-file: the buffer to its own file or to a named one.
#include "files/files.h"

#include "core/undo.h"
#include "display/display.h"
#include "input/input.h"

namespace qv {

namespace {

// The buffer now matches its file: every mode line loses the changed marker.
void mark_saved() {
  curbp->flags &= ~BUF_CHANGED;
  undo_saved(curbp);
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_MODE;
  }
}

}  // namespace

int filesave(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (!(curbp->flags & BUF_CHANGED)) return STATUS_TRUE;
  if (curbp->file_name[0] == '\0') {
    mlwrite("No file name");
    return STATUS_FALSE;
  }
  if (curbp->flags & BUF_TRUNCATED) {
    if (mlyesno("Truncated file ... write it out") != STATUS_TRUE) {
      mlwrite("(Aborted)");
      return STATUS_FALSE;
    }
  }
  int s = writeout(curbp->file_name);
  if (s == STATUS_TRUE) mark_saved();
  return s;
}

int filewrite(int, int) {
  if (restflag) return resterr();
  char fname[FILE_NAME_LEN];
  int s = mlreply("Write file: ", fname, FILE_NAME_LEN);
  if (s != STATUS_TRUE) return s;
  s = writeout(fname);
  if (s == STATUS_TRUE) {
    qv::strncpy(curbp->file_name, fname, FILE_NAME_LEN - 1);
    mark_saved();
  }
  return s;
}

}  // namespace qv
