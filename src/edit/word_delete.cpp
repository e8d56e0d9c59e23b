// Deleting words into the kill buffer.
#include "edit/edit.h"

#include "core/chars.h"

namespace qv {

// Both commands move dot over the text, adding up the bytes passed, and then remove them with a
// single ldelete from the lower end. delfword goes back to its starting place for this; delbword
// scans backwards and so arrives there.
static bool blank_or_eol_at_dot() {
  if (curwp->dot_offset >= llength(curwp->dot_line)) return true;
  int c = lgetc(curwp->dot_line, curwp->dot_offset);
  return c == ' ' || c == '\t';
}

int delfword(int, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return STATUS_FALSE;
  start_kill();

  line* start_line = curwp->dot_line;
  int start_offset = curwp->dot_offset;
  int size = 0;
  auto step = [&size]() {
    // Measured before the move, while dot is still on the character.
    const int bytes = char_bytes(curwp->dot_line, curwp->dot_offset);
    if (forwchar(FALSE, 1) != STATUS_TRUE) return false;
    size += bytes;
    return true;
  };

  while (!inword())
    if (!step()) return STATUS_FALSE;
  // In "one  two" with dot on the o, a count of 0 takes only the 3 bytes of the word; a count of 1
  // takes the two blanks as well, 5 in all.
  if (n == 0) {
    while (inword())
      if (!step()) return STATUS_FALSE;
  } else {
    while (n-- > 0) {
      while (inword())
        if (!step()) return STATUS_FALSE;
      if (n > 0)
        while (!inword())
          if (!step()) return STATUS_FALSE;
    }
    // Line ends go along with the blanks, and reaching the buffer's end here still deletes what
    // was passed.
    while (blank_or_eol_at_dot())
      if (!step()) break;
  }

  curwp->dot_line = start_line;
  curwp->dot_offset = start_offset;
  curwp->flags |= REDRAW_MOVE;
  return ldelete(size, TRUE);
}

int delbword(int, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n <= 0) return STATUS_FALSE;
  start_kill();
  if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  int size = 0;
  while (n-- > 0) {
    while (!inword()) {
      size += char_bytes(curwp->dot_line, curwp->dot_offset);
      if (backchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
    }
    while (inword()) {
      size += char_bytes(curwp->dot_line, curwp->dot_offset);
      // The word begins the buffer: dot is already on its first character.
      if (backchar(FALSE, 1) != STATUS_TRUE) return ldelete(size, TRUE);
    }
  }
  // The scan stopped one character before the text to delete.
  if (forwchar(FALSE, 1) != STATUS_TRUE) return STATUS_FALSE;
  return ldelete(size, TRUE);
}

}  // namespace qv
