// Display columns and line numbers of dot.
#include "edit/edit.h"

namespace qv {

namespace {

// Column after the byte c when it starts at column col.
int next_column(int col, int c) {
  if (c == '\t') return (col | tabmask) + 1;
  if (c < 0x20 || c == 0x7F) return col + 2;
  return col + 1;
}

}  // namespace

int getccol(int first_nonblank) {
  const line* lp = curwp->dot_line;
  int col = 0;
  for (int i = 0; i < curwp->dot_offset && i < llength(lp); ++i) {
    int c = lgetc(lp, i);
    if (first_nonblank && c != ' ' && c != '\t') break;
    col = next_column(col, c);
  }
  return col;
}

int setccol(int pos) {
  const line* lp = curwp->dot_line;
  int col = 0;
  int i = 0;
  while (col < pos && i < llength(lp)) col = next_column(col, lgetc(lp, i++));
  curwp->dot_offset = i;
  return col >= pos ? TRUE : FALSE;
}

int getcline() {
  int n = 1;
  // Stopping at the header also bounds the walk if dot is not in curbp.
  for (const line* lp = curbp->header->next; lp != curwp->dot_line && lp != curbp->header;
       lp = lp->next)
    ++n;
  return n;
}

}  // namespace qv
