// Showing a file in the current window: its buffer if one holds it, else a new
// (or chosen) buffer that reads it.
#include "files/files.h"

#include <cstring>

#include "display/display.h"
#include "input/input.h"

namespace qv {

namespace {

buffer* buffer_of_file(const char* fname) {
  for (buffer* bp = bheadp; bp != nullptr; bp = bp->next) {
    if (!(bp->flags & BUF_INVISIBLE) && std::strcmp(bp->file_name, fname) == 0) return bp;
  }
  return nullptr;
}

// Dot half a window below the top line, or the buffer's first line if nearer.
void frame_dot() {
  line* lp = curwp->dot_line;
  line* first = lforw(curbp->header);
  for (int i = curwp->rows / 2; i > 0 && lp != first; --i) lp = lback(lp);
  curwp->top_line = lp;
  curwp->top_skip = 0;
  curwp->flags |= REDRAW_MODE | REDRAW_HARD;
}

// curwp leaves its buffer for bp. The window takes bp's positions at once, so
// that it never points into another buffer's lines, even when the read that
// follows stops before it resets them.
void move_window_to(buffer* bp) {
  wleave(curwp);
  curbp = bp;
  wshow(curwp, bp);
  curwp->flags |= REDRAW_MODE | REDRAW_HARD | REDRAW_FORCE;
}

}  // namespace

int getfile(const char* fname, int lockfl) {
  if (buffer* bp = buffer_of_file(fname)) {
    swbuffer(bp);
    frame_dot();
    cknewwindow();
    mlwrite("(Old buffer)");
    return STATUS_TRUE;
  }
  char bname[BUF_NAME_LEN];
  makename(bname, fname);
  buffer* bp = nullptr;
  while (bfind(bname, FALSE, 0) != nullptr) {
    int s = mlreply("Buffer name: ", bname, BUF_NAME_LEN);
    if (s == STATUS_ABORT) return s;
    if (s == STATUS_FALSE) {
      // No other name: the file replaces the text of the buffer of its own name.
      makename(bname, fname);
      bp = bfind(bname, FALSE, 0);
      break;
    }
  }
  if (bp == nullptr && (bp = bfind(bname, TRUE, 0)) == nullptr) {
    mlwrite("Cannot create buffer");
    return STATUS_FALSE;
  }
  move_window_to(bp);
  int s = readin(fname, lockfl);
  cknewwindow();
  return s;
}

}  // namespace qv
