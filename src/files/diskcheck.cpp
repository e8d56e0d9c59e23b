// Noticing that another program has changed the current buffer's file: an
// unchanged buffer is read again, a changed one is told once.
#include "files/files.h"

#include <sys/stat.h>

#include <ctime>

#include "core/undo.h"
#include "display/display.h"

namespace qv {

namespace {

constexpr int64_t CHECK_INTERVAL_MS = 1000;  // a buffer's file is looked at this often at most

int64_t monotonic_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Where a window stood, by line number and column, so that it can stand there
// again in a text read anew.
struct place {
  int dot;
  int top;
  int column;
};

line* nth_line(buffer* bp, int n) {
  line* lp = lforw(bp->header);
  for (int i = 1; i < n && lp != bp->header; ++i) lp = lforw(lp);
  return lp;
}

// Reads curbp's file again as one change of its text; dot stays on its line
// and column where they still exist.
int read_again() {
  buffer* bp = curbp;
  const place was = {line_number(bp->header, curwp->dot_line), line_number(bp->header, curwp->top_line),
                     getccol(FALSE)};
  int s;
  {
    undo_group step;
    undo_keep_reading keep;
    s = readin(bp->file_name, FALSE);
  }
  undo_saved(bp);
  if (s != STATUS_TRUE) return s;
  curwp->top_line = nth_line(bp, was.top);
  curwp->dot_line = nth_line(bp, was.dot);
  curwp->dot_offset = 0;
  if (curwp->dot_line != bp->header) setccol(was.column);
  curwp->flags |= REDRAW_HARD | REDRAW_MODE;
  mlwrite("(File changed on disk: read again)");
  return STATUS_TRUE;
}

bool regular_file(const char* fn) {
  struct stat st;
  return ::stat(fn, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int check_file_on_disk() {
  buffer* bp = curbp;
  if (bp->file_name[0] == '\0' || !bp->disk.known || !bp->active) return STATUS_TRUE;
  const int64_t now = monotonic_ms();
  if (bp->disk.checked_ms != 0 && now - bp->disk.checked_ms < CHECK_INTERVAL_MS) return STATUS_TRUE;
  bp->disk.checked_ms = now;
  if (!changed_on_disk(bp, bp->file_name)) return STATUS_TRUE;
  // Only a regular file is read again on its own: a pipe or a device would
  // wait or never end.
  if (!regular_file(bp->file_name)) return STATUS_TRUE;
  if ((bp->flags & BUF_CHANGED) != 0) {
    if (!bp->disk.told) mlwrite("File changed on disk");
    bp->disk.told = TRUE;
    return STATUS_TRUE;
  }
  return read_again();
}

}  // namespace qv
