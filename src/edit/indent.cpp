// Indentation: newline-and-indent, and the CMODE line break, closing brace and
// pound sign.
#include "edit/edit.h"

namespace qv {

namespace {

bool blank(int c) { return c == ' ' || c == '\t'; }

// Whether everything before dot on its line is spaces and tabs.
bool only_blanks_before_dot() {
  for (int i = 0; i < curwp->dot_offset; ++i)
    if (!blank(lgetc(curwp->dot_line, i))) return false;
  return true;
}

int opener_of(int c) {
  switch (c) {
    case '}': return '{';
    case ')': return '(';
    case ']': return '[';
    default: return 0;
  }
}

// Moves dot back to just before the opener matching the closer c that dot
// stands behind; false (dot somewhere before) when there is none.
bool find_opener(int c, int opener) {
  int depth = 1;
  backchar(FALSE, 1);
  while (depth > 0) {
    int ch = dot_char();
    if (ch == c) ++depth;
    if (ch == opener) --depth;
    if (backchar(FALSE, 1) != TRUE || dot_at_start()) break;
  }
  return depth == 0;
}

// Column of the first non-blank character of the dot line.
int indentation_column() {
  curwp->dot_offset = 0;
  while (curwp->dot_offset < llength(curwp->dot_line) && blank(dot_char())) ++curwp->dot_offset;
  return getccol(FALSE);
}

// Deletes and inserts blanks before dot until dot stands at column target.
int move_to_column(int target) {
  while (getccol(FALSE) > target) {
    int s = backdel(FALSE, 1);
    if (s != TRUE) return s;
  }
  while (target - getccol(FALSE) > 7) {
    int s = linsert(1, '\t');
    if (s != TRUE) return s;
  }
  int gap = target - getccol(FALSE);
  return gap > 0 ? linsert(gap, ' ') : TRUE;
}

}  // namespace

int cinsert() {
  line* lp = curwp->dot_line;
  int d = curwp->dot_offset;
  bool brace = d > 0 && lgetc(lp, d - 1) == '{';
  char ichar[128];
  int len = 0;
  // The character just before dot is never copied.
  while (len < d - 1 && len < 127 && blank(lgetc(lp, len))) {
    ichar[len] = static_cast<char>(lgetc(lp, len));
    ++len;
  }
  ichar[len] = 0;
  if (lnewline() == FALSE) return FALSE;
  int s = linstr(ichar);
  if (s != TRUE) return s;
  if (brace) {
    s = tab(FALSE, 1);
    if (s != TRUE) return s;
  }
  curwp->flags |= REDRAW_INSERTED;
  return TRUE;
}

int insbrace(int n, int c) {
  if (!only_blanks_before_dot()) return linsert(n, c);
  int opener = opener_of(c);
  if (opener == 0) return FALSE;
  line* start_line = curwp->dot_line;
  int start_offset = curwp->dot_offset;
  bool found = find_opener(c, opener);
  int target = found ? indentation_column() : 0;
  curwp->dot_line = start_line;
  curwp->dot_offset = start_offset;
  if (found) {
    int s = move_to_column(target);
    if (s != TRUE) return s;
  }
  return linsert(n, c);
}

int inspound() {
  if (curwp->dot_offset > 0 && only_blanks_before_dot()) {
    while (getccol(FALSE) > 0) {
      if (backdel(FALSE, 1) != TRUE) break;
    }
  }
  return linsert(1, '#');
}

int indent(int, int n) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (n < 0) return FALSE;
  while (n-- > 0) {
    if (interrupted()) return STATUS_FALSE;
    line* lp = curwp->dot_line;
    int col = 0;
    for (int i = 0; i < llength(lp) && blank(lgetc(lp, i)); ++i)
      col = lgetc(lp, i) == '\t' ? (col | tabmask) + 1 : col + 1;
    if (lnewline() != TRUE) return FALSE;
    // The new line is indented for a tab width of 8, whatever tabmask says.
    if (col / 8 != 0 && linsert(col / 8, '\t') != TRUE) return FALSE;
    if (col % 8 != 0 && linsert(col % 8, ' ') != TRUE) return FALSE;
  }
  return TRUE;
}

}  // namespace qv
