// Motion by paragraphs. A paragraph ends at an empty line and, unless justflag
// is 1, before a line that begins with a blank or a tab.
#include "core/core.h"
#include "edit/edit.h"

namespace qv {

namespace {

bool bounds_paragraph(const line* lp) {
  if (llength(lp) == 0) return true;
  int c = lgetc(lp, 0);
  return justflag != 1 && (c == ' ' || c == '\t');
}

}  // namespace

int gotobop(int f, int n) {
  if (n < 0) return gotoeop(f, opposite(n));
  line* first = lforw(curbp->header);
  while (n-- > 0) {
    int moved = backchar(FALSE, 1);
    while (moved == TRUE && !inword()) moved = backchar(FALSE, 1);
    curwp->dot_offset = 0;
    // The buffer's first line starts a paragraph whatever it holds.
    while (curwp->dot_line != first && !bounds_paragraph(curwp->dot_line))
      curwp->dot_line = lback(curwp->dot_line);
    moved = forwchar(FALSE, 1);
    while (moved == TRUE && !inword()) moved = forwchar(FALSE, 1);
  }
  curwp->flags |= REDRAW_MOVE;
  return TRUE;
}

int gotoeop(int f, int n) {
  if (n < 0) return gotobop(f, opposite(n));
  while (n-- > 0) {
    int moved = forwchar(FALSE, 1);
    while (moved == TRUE && !inword()) moved = forwchar(FALSE, 1);
    curwp->dot_offset = 0;
    // The line of the word found belongs to the paragraph without being tested.
    if (moved == TRUE) curwp->dot_line = lforw(curwp->dot_line);
    while (curwp->dot_line != curbp->header && !bounds_paragraph(curwp->dot_line))
      curwp->dot_line = lforw(curwp->dot_line);
    moved = backchar(FALSE, 1);
    while (moved == TRUE && !inword()) moved = backchar(FALSE, 1);
    curwp->dot_offset = llength(curwp->dot_line);
  }
  curwp->flags |= REDRAW_MOVE;
  return TRUE;
}

}  // namespace qv
