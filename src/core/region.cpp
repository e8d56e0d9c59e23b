// The region between dot and the mark, and the commands on it.
#include "core/core.h"
#include "core/message.h"

namespace qv {

int getregion(region* rp) {
  window* wp = curwp;
  if (wp->mark_line == nullptr) {
    mlwrite("No mark set in this window");
    return FALSE;
  }
  if (wp->dot_line == wp->mark_line) {
    rp->start_line = wp->dot_line;
    if (wp->dot_offset < wp->mark_offset) {
      rp->start_offset = wp->dot_offset;
      rp->size = wp->mark_offset - wp->dot_offset;
    } else {
      rp->start_offset = wp->mark_offset;
      rp->size = wp->dot_offset - wp->mark_offset;
    }
    return TRUE;
  }
  // Search both ways at once, so a mark near dot is found quickly in a long buffer.
  line* header = curbp->header;
  line* flp = wp->dot_line;
  line* blp = wp->dot_line;
  long long fsize = static_cast<long long>(llength(flp)) - wp->dot_offset + 1;
  long long bsize = wp->dot_offset;
  bool forward = flp != header;
  bool backward = true;
  while (forward || backward) {
    if (forward) {
      flp = flp->next;
      if (flp == wp->mark_line) {
        rp->start_line = wp->dot_line;
        rp->start_offset = wp->dot_offset;
        rp->size = static_cast<int32_t>(fsize + wp->mark_offset);
        return TRUE;
      }
      if (flp == header)
        forward = false;
      else
        fsize += llength(flp) + 1;
    }
    if (backward) {
      if (blp->prev == header) {
        backward = false;
      } else {
        blp = blp->prev;
        bsize += llength(blp) + 1;
        if (blp == wp->mark_line) {
          rp->start_line = blp;
          rp->start_offset = wp->mark_offset;
          rp->size = static_cast<int32_t>(bsize - wp->mark_offset);
          return TRUE;
        }
      }
    }
  }
  mlwrite("Bug: lost mark");
  return FALSE;
}

namespace {

// Applies change to every byte of the region in place; line ends are skipped.
void change_region(const region& r, int (*change)(int)) {
  line* lp = r.start_line;
  int off = r.start_offset;
  for (int32_t left = r.size; left > 0; --left) {
    if (off == llength(lp)) {
      lp = lp->next;
      off = 0;
    } else {
      lputc(lp, off, change(lgetc(lp, off)));
      ++off;
    }
  }
}

int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
int to_upper(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

int case_region(int (*change)(int)) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  region r;
  int s = getregion(&r);
  if (s != TRUE) return s;
  lchange(REDRAW_HARD);
  change_region(r, change);
  return TRUE;
}

}  // namespace

int killregion(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  region r;
  int s = getregion(&r);
  if (s != TRUE) return s;
  start_kill();
  curwp->dot_line = r.start_line;
  curwp->dot_offset = r.start_offset;
  s = ldelete(r.size, TRUE);
  if (s == TRUE) kill_to_clipboard();
  return s;
}

int copyregion(int, int) {
  region r;
  int s = getregion(&r);
  if (s != TRUE) return s;
  start_kill();
  line* lp = r.start_line;
  int off = r.start_offset;
  for (int32_t left = r.size; left > 0; --left) {
    if (kinsert(lnextc(lp, off)) != TRUE) return FALSE;
  }
  kill_to_clipboard();
  mlwrite("(region copied)");
  return TRUE;
}

int lowerregion(int, int) { return case_region(to_lower); }
int upperregion(int, int) { return case_region(to_upper); }

}  // namespace qv
