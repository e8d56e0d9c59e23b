// Display columns and line numbers of dot, and the byte at dot.
#include "core/core.h"

#include "core/chars.h"

namespace qv {

// Both column functions walk the dot line from offset 0, char_column advancing the column and
// char_next the offset, so multibyte characters are never split.
int getccol(int first_nonblank) {
  const line* lp = curwp->dot_line;
  int col = 0;
  for (int i = 0; i < curwp->dot_offset && i < llength(lp); i = char_next(lp->text, lp->used, i)) {
    int c = lgetc(lp, i);
    // Breaks before col is advanced, so two spaces before x give 2.
    if (first_nonblank && c != ' ' && c != '\t') break;
    col = char_column(col, lp->text + i, lp->used - i);
  }
  return col;
}

int setccol(int pos) {
  const line* lp = curwp->dot_line;
  int col = 0;
  int i = 0;
  // May overshoot: with a leading tab and tabmask 7, pos 3 leaves dot behind the tab at column 8,
  // still TRUE.
  while (col < pos && i < llength(lp)) {
    col = char_column(col, lp->text + i, lp->used - i);
    i = char_next(lp->text, lp->used, i);
  }
  curwp->dot_offset = i;
  return col >= pos ? TRUE : FALSE;
}

int getcline() { return line_number(curbp->header, curwp->dot_line); }

int dot_char() {
  const window* wp = curwp;
  if (wp->dot_offset >= llength(wp->dot_line)) return '\n';
  return lgetc(wp->dot_line, wp->dot_offset);
}

bool dot_at_start() {
  return curwp->dot_offset == 0 && curwp->dot_line->prev == curbp->header;
}

bool dot_at_end() {
  // Dot on the header gives false while the buffer has lines.
  return curwp->dot_offset == llength(curwp->dot_line) && curwp->dot_line->next == curbp->header;
}

}  // namespace qv
