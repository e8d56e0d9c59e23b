// Reading a whole file into the current buffer.
#include "files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/journal.h"
#include "core/undo.h"
#include "display/display.h"
#include "files/journal_files.h"
#include "input/input.h"

namespace qv {

namespace {

// Whether the user cannot write fn: the system says so, or its mode gives
// nobody write permission (which root may ignore, but the owner meant it).
bool not_writable(const char* fn) {
  struct stat st;
  if (::stat(fn, &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(fn, W_OK) != 0;
}

// Whether fn is there and is not a regular file (a device, a FIFO, a socket,
// a link to one): such a file is never edited in place, so no lock file is
// made beside it (that would be a file of the editor's in /dev).
bool not_regular(const char* fn) {
  struct stat st;
  return ::stat(fn, &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

int readin(const char* fname, int lockfl) {
  int s = IO_OK;
  bool offer = false;
  // Declined another's lock: the file is shown for viewing only. No lock
  // could be made (an error): the file is edited without one, and told so.
  bool view_only = false;
  const char* no_lock = nullptr;
  const int for_editing = lockfl;
  if (lockfl && not_regular(fname)) lockfl = FALSE;
  if (lockfl && lockchk(fname) == STATUS_ABORT) {
    if (lock_declined) {
      view_only = true;
    } else {
      no_lock = lock_error_text();
    }
    lockfl = FALSE;
  }
  {
    int ks = resetkey();
    if (ks != STATUS_TRUE) return ks;
    int cs = bclear(curbp);
    if (cs != STATUS_TRUE) return cs;
    curbp->flags &= ~(BUF_INVISIBLE | BUF_CHANGED);
    // The lines read are the text a journal starts from, not changes of it.
    const bool kept = undo_keeps_reading();
    if (!kept) curbp->jbase = FALSE;
    qv::strncpy(curbp->file_name, fname, FILE_NAME_LEN - 1);
    up_execute(HOOK_READ, FALSE, 1);
    release_keyboard();
    s = ffropen(fname);
    if (s == IO_NOT_FOUND && errno != ENOENT && errno != ENOTDIR) {
      // The file is there but cannot be read. Taken for a new file, the empty
      // buffer would replace its contents at the next save; as a failed read
      // it is marked truncated, and the save asks first.
      const int err = errno;
      s = IO_ERROR;
      curbp->flags |= BUF_TRUNCATED;
      stamp_file(curbp, fname);
      report_unreadable(err);
    } else if (s == IO_NOT_FOUND) {
      stamp_file(curbp, fname);
      mlwrite("(New file)");
    } else {
      stamp_open_file(curbp, ffp);
      mlwrite("(Reading file)");
      long nline = 0;
      bool dos = false;
      s = read_file_lines(curbp->header, nline, dos);
      ffclose();
      // The file's line ends become the buffer's: the next save writes them.
      curbp->modes = dos ? curbp->modes | MODE_DOS : curbp->modes & ~MODE_DOS;
      if (s != IO_EOF) curbp->flags |= BUF_TRUNCATED;
      curbp->disk.not_writable = not_writable(fname) ? TRUE : FALSE;
      report_lines("Read", s, nline, nline != 1, curbp->disk.not_writable);
    }
    // The text read is where undo begins, unless the read is one change of a
    // text that keeps its history.
    if (!kept) undo_reset(curbp);
    if (!kept && (s == IO_OK || s == IO_EOF || s == IO_NOT_FOUND) && (curbp->flags & BUF_TRUNCATED) == 0) {
      journal_set_base(curbp);
      // Changes an editor that is gone left of this file: a user at the keys
      // is asked; a startup file or macro reads on and the journal stays.
      offer = for_editing != 0 && !view_only;
    }
  }
  take_keyboard();
  wrewind(curbp);  // every window onto it starts again at the top of its new text
  if (view_only) {
    curbp->modes |= MODE_VIEW;
    for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
      if (wp->buf == curbp) wp->flags |= REDRAW_MODE;
    }
  }
  if (no_lock != nullptr) mlwrite("(No lock: %s)", no_lock);
  if (offer) journal_offer(clexec == FALSE && kbdmode != KBD_PLAY ? TRUE : FALSE);
  if (s == IO_ABORTED) return STATUS_ABORT;
  return s == IO_NOT_FOUND || s == IO_ERROR ? STATUS_FALSE : STATUS_TRUE;
}

}  // namespace qv
