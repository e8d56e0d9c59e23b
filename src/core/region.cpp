// The region between dot and the mark, and the commands on it.
#include "core/core.h"

#include <cstring>

#include "core/chars.h"
#include "core/message.h"

namespace qv {

// Fills rp with whichever of dot and mark comes first in the buffer and the bytes between them,
// each line end counting one. Callers must test for TRUE, since rp stays unfilled when there is no
// mark.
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
      // Equal offsets land here too and give a size of 0.
      rp->start_offset = wp->mark_offset;
      rp->size = wp->dot_offset - wp->mark_offset;
    }
    return TRUE;
  }
  // Search both ways at once, so a mark near dot is found quickly in a long buffer.
  line* header = curbp->header;
  line* flp = wp->dot_line;
  line* blp = wp->dot_line;
  // fsize runs from dot past the end of its line: with 10 bytes and dot at 4 it is 7, so a mark at
  // offset 3 of the next line gives 10. bsize starts as the 4 bytes before dot; a previous line of
  // 5 bytes makes it 10, and a mark at offset 2 there leaves 8.
  long long fsize = static_cast<long long>(llength(flp)) - wp->dot_offset + 1;
  long long bsize = wp->dot_offset;
  // With dot on the header, going forward would wrap round to the first line, so only the backward
  // search runs.
  bool forward = flp != header;
  bool backward = true;
  while (forward || backward) {
    if (forward) {
      flp = flp->next;
      // This test comes before the header test so that a mark on the header, at the end of the
      // buffer, is still found.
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
int char_to_lower(int c) { return c < 0x80 ? to_lower(c) : case_lower(c); }
int char_to_upper(int c) { return c < 0x80 ? to_upper(c) : case_upper(c); }

// Moves dot back over k bytes, a line end counting one.
void dot_back_bytes(long k) {
  // Each pass up to the previous line uses the bytes before dot plus one for the line end: from
  // offset 2 with k = 5, k becomes 2 and dot ends two bytes before that line's end. The text
  // before dot must hold at least k bytes.
  while (k > 0) {
    if (curwp->dot_offset >= k) {
      curwp->dot_offset -= static_cast<int>(k);
      return;
    }
    k -= curwp->dot_offset + 1;
    curwp->dot_line = curwp->dot_line->prev;
    curwp->dot_offset = curwp->dot_line->used;
  }
}

// UTF-8 text: characters whose other case is longer or shorter change through
// the line primitives, which keep every position right; dot walks the region
// and goes back where it was.
int change_region_chars(const region& r, int (*change)(int)) {
  // Must be taken before dot moves. The walk finishes at the region's end, which is already right
  // when dot was there, so only a dot at the start has to go back.
  const bool dot_at_start = curwp->dot_line == r.start_line && curwp->dot_offset == r.start_offset;
  curwp->dot_line = r.start_line;
  curwp->dot_offset = r.start_offset;
  long size = 0;
  int status = TRUE;
  for (int32_t left = r.size; left > 0 && status == TRUE;) {
    line* lp = curwp->dot_line;
    if (curwp->dot_offset == llength(lp)) {
      curwp->dot_line = lp->next;
      curwp->dot_offset = 0;
      --left;
      ++size;
      continue;
    }
    const int bytes = char_bytes(lp, curwp->dot_offset);
    int delta = 0;
    status = convert_char_at_dot(change, &delta);
    // left counts the old bytes and size the new ones, because dot must go back over the text as
    // it is after the change.
    left -= bytes;
    size += bytes + delta;
  }
  if (dot_at_start) dot_back_bytes(size);
  return status;
}

int case_region(int (*change)(int), int (*change_char)(int)) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  region r;
  int s = getregion(&r);
  if (s != TRUE) return s;
  region_shown = nullptr;
  lchange(REDRAW_HARD);
  if (utf8mode) return change_region_chars(r, change_char);
  change_region(r, change);
  return TRUE;
}

}  // namespace

int killregion(int, int) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  region r;
  int s = getregion(&r);
  if (s != TRUE) return s;
  region_shown = nullptr;
  start_kill();
  // ldelete works onward from dot, so dot moves to the region's start even when it stood at the
  // end.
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
  region_shown = nullptr;
  start_kill();
  line* lp = r.start_line;
  int off = r.start_offset;
  for (int32_t left = r.size; left > 0; --left) {
    // lnextc steps lp and off along the text, so dot and mark stay where they are.
    if (kinsert(lnextc(lp, off)) != TRUE) return FALSE;
  }
  kill_to_clipboard();
  mlwrite("(region copied)");
  return TRUE;
}

int convert_char_at_dot(int (*conv)(int), int* delta) {
  *delta = 0;
  line* lp = curwp->dot_line;
  const int off = curwp->dot_offset;
  // whole includes the marks that follow the character, base only the character itself: an e with
  // a two-byte accent after it has base 1 and whole 3.
  const int whole = char_bytes(lp, off);
  wchar_t w = 0;
  const int base = utf8_decode(lp->text + off, lp->used - off, &w);
  const int to = base > 0 ? conv(static_cast<int>(w)) : static_cast<int>(w);
  char enc[4];
  const int len = to != static_cast<int>(w) ? char_encode(to, enc) : 0;
  if (len == 0) {  // nothing to change (or an invalid byte, which stays)
    curwp->dot_offset = off + whole;
    return TRUE;
  }
  if (len == base) {
    for (int i = 0; i < len; ++i) lputc(lp, off + i, static_cast<unsigned char>(enc[i]));
    curwp->dot_offset = off + whole;
    return TRUE;
  }
  // A different length needs a delete and inserts at dot. Two bytes becoming one gives a delta of
  // -1.
  int status = ldelete(base, FALSE);
  for (int i = 0; i < len && status == TRUE; ++i) status = linsert(1, static_cast<unsigned char>(enc[i]));
  if (status != TRUE) return status;
  *delta = len - base;
  curwp->dot_offset += whole - base;  // past the marks that followed
  return TRUE;
}

int lowerregion(int, int) { return case_region(to_lower, char_to_lower); }
int upperregion(int, int) { return case_region(to_upper, char_to_upper); }

}  // namespace qv
