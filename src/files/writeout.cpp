// Writing the whole current buffer to a file.
#include "files/files.h"

#include "display/display.h"

namespace qv {

// Writes the current buffer's lines to fn in order, stopping at the first error; each return after
// release_keyboard takes the keyboard back first.
int writeout(const char* fn) {
  int ks = resetkey();
  if (ks != STATUS_TRUE) return ks;
  release_keyboard();
  ffwsize = 0;
  // One extra per line for its end: lines of 3 and 0 characters give 5.
  for (line* lp = lforw(curbp->header); lp != curbp->header; lp = lforw(lp)) ffwsize += llength(lp) + 1;
  const int opened = ffwopen(fn);
  ffwsize = -1;
  if (opened != IO_OK) {
    take_keyboard();
    return STATUS_FALSE;
  }
  mlwrite("(Writing...)");
  int s = IO_OK;
  int nline = 0;
  for (line* lp = lforw(curbp->header); lp != curbp->header; lp = lforw(lp)) {
    if ((s = ffputline(ltext(lp), llength(lp))) != IO_OK) break;
    ++nline;
  }
  if (s == IO_OK) {
    s = ffclose();
    if (s == IO_OK) {
      if (nline == 1) {
        mlwrite("(Wrote 1 line)");
      } else {
        mlwrite("(Wrote %d lines)", nline);
      }
    }
  } else {
    // This result is dropped: s keeps the write error, so STATUS_FALSE is returned.
    ffclose();
  }
  take_keyboard();
  return s == IO_OK ? STATUS_TRUE : STATUS_FALSE;
}

}  // namespace qv
