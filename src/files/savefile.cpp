// save-file and write-file: the buffer to its own file or to a named one.
#include "files/files.h"

#include <sys/stat.h>

#include <cstring>

#include "core/undo.h"
#include "files/journal_files.h"
#include "display/display.h"
#include "input/input.h"

namespace qv {

namespace {

// The buffer now matches its file: every mode line loses the changed marker.
void mark_saved() {
  curbp->flags &= ~BUF_CHANGED;
  undo_saved(curbp);
  journal_saved(curbp);
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp->buf == curbp) wp->flags |= REDRAW_MODE;
  }
}

// A question before text on disk is lost; TRUE to go on. Anything but yes
// says "(Aborted)".
int confirm(const char* question) {
  if (mlyesno(question) == STATUS_TRUE) return STATUS_TRUE;
  mlwrite("(Aborted)");
  return STATUS_FALSE;
}

// Questions are asked only of a user at the keys: a startup file or a macro
// must never stop and wait for an answer.
int from_keys() { return clexec ? FALSE : TRUE; }

}  // namespace

int savebuf(int ask) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (!(curbp->flags & BUF_CHANGED)) return STATUS_TRUE;
  if (curbp->file_name[0] == '\0') {
    mlwrite("No file name");
    return STATUS_FALSE;
  }
  if ((curbp->flags & BUF_TRUNCATED) && confirm("Truncated file ... write it out") != STATUS_TRUE)
    return STATUS_FALSE;
  if (ask && changed_on_disk(curbp, curbp->file_name) &&
      confirm("File changed on disk, overwrite") != STATUS_TRUE)
    return STATUS_FALSE;
  int s = writeout(curbp->file_name);
  if (s == STATUS_TRUE) {
    stamp_file(curbp, curbp->file_name);
    mark_saved();
  }
  return s;
}

int filesave(int f, int n) {
  // A user at the keys is asked for the name a buffer lacks, as write-file
  // asks; a macro gets "No file name" (and restricted mode writes no new file).
  if (curbp->file_name[0] == '\0' && from_keys() && !restflag && !(curbp->modes & MODE_VIEW) &&
      (curbp->flags & BUF_CHANGED))
    return filewrite(f, n);
  return savebuf(from_keys());
}

int filewrite(int, int) {
  if (restflag) return resterr();
  char fname[FILE_NAME_LEN];
  int s = mlreply("Write file: ", fname, FILE_NAME_LEN);
  if (s != STATUS_TRUE) return s;
  if (from_keys()) {
    const bool own = std::strcmp(fname, curbp->file_name) == 0 || same_file(curbp, fname);
    struct stat st;
    if (own) {
      if ((curbp->flags & BUF_TRUNCATED) && confirm("Truncated file ... write it out") != STATUS_TRUE)
        return STATUS_FALSE;
      if (changed_on_disk(curbp, fname) && confirm("File changed on disk, overwrite") != STATUS_TRUE)
        return STATUS_FALSE;
    } else if (::stat(fname, &st) == 0 && confirm("File exists, overwrite") != STATUS_TRUE) {
      return STATUS_FALSE;
    }
  }
  s = writeout(fname);
  if (s == STATUS_TRUE) {
    qv::strncpy(curbp->file_name, fname, FILE_NAME_LEN - 1);
    stamp_file(curbp, fname);
    mark_saved();
  }
  return s;
}

}  // namespace qv
