// Running a file of command lines: execute-file and the startup files.
#include "macro/macro.h"

#include "files/files.h"
#include "input/input.h"

namespace qv {

int execfile(int, int n) {
  char fname[FILE_NAME_LEN];
  int status = mlreply("File to execute: ", fname, FILE_NAME_LEN);
  if (status != TRUE) return status;
  const char* found = flook(fname, FALSE);
  if (found == nullptr) return STATUS_FALSE;
  // flook's area is overwritten by any nested execute-file.
  char path[FILE_NAME_LEN];
  qv::strncpy(path, found, FILE_NAME_LEN - 1);
  while (n-- > 0) {
    if (interrupted()) return STATUS_FALSE;
    if ((status = dofile(path)) != TRUE) return status;
  }
  return STATUS_TRUE;
}

int dofile(const char* fname) {
  char bname[BUF_NAME_LEN];
  makename(bname, fname);
  unqname(bname);
  buffer* bp = bfind(bname, TRUE, 0);
  if (bp == nullptr) return STATUS_FALSE;
  bp->modes = MODE_VIEW;

  buffer* cb = curbp;
  curbp = bp;
  int status = readin(fname, FALSE);
  curbp = cb;
  if (status != TRUE) return status;

  // On failure the buffer stays, so that the user can look at the macro.
  if ((status = dobuf(bp)) != TRUE) return status;
  // The macro may have deleted its buffer itself.
  for (buffer* b = bheadp; b != nullptr; b = b->next) {
    if (b == bp) {
      if (bp->window_count == 0) zotbuf(bp);
      break;
    }
  }
  return STATUS_TRUE;
}

}  // namespace qv
