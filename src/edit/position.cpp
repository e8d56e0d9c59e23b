// buffer-position: where dot stands in lines, columns and characters.
#include "edit/edit.h"

#include "core/message.h"


namespace qv {

// Walks the whole buffer to total its lines and characters, noting the totals reached at dot's
// line, and reports both on the message line.
int showcpos(int, int) {
  window* wp = curwp;
  line* header = curbp->header;
  long numchars = 0;
  long predchars = 0;
  int numlines = 0;
  int predlines = 0;
  int curchar = 0;
  for (line* lp = lforw(header); lp != header; lp = lforw(lp)) {
    if (lp == wp->dot_line) {
      predlines = numlines;
      predchars = numchars + wp->dot_offset;
      curchar = dot_char();
    }
    ++numlines;
    numchars += llength(lp) + 1;
  }
  // The loop stops at the header, so a dot standing there was never met: everything counted lies
  // before it.
  if (wp->dot_line == header) {
    predlines = numlines;
    predchars = numchars;
    curchar = 0;
  }

  int col = getccol(FALSE);
  int saved = wp->dot_offset;
  // getccol measures up to dot, so dot is moved to the line's end for the width and then put back.
  wp->dot_offset = llength(wp->dot_line);
  int ecol = getccol(FALSE);
  wp->dot_offset = saved;

  // With 50 of 200 characters before dot this gives 25; an empty buffer would divide by zero.
  int ratio = numchars == 0 ? 0 : static_cast<int>(100 * predchars / numchars);
  mlwrite("Line %d/%d Col %d/%d Char %D/%D (%d%%) char = 0x%x", predlines + 1, numlines + 1, col,
          ecol, predchars, numchars, ratio, curchar);
  return TRUE;
}

}  // namespace qv
