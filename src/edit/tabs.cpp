// Tabs: handle-tab with soft tabs, and the per-line conversions detab-line,
// entab-line and trim-line.
#include "edit/edit.h"

#include "core/chars.h"

namespace qv {

namespace {

int next_tab_stop(int col) { return (col | tabmask) + 1; }

// Runs convert on n lines from dot's line (downwards for positive n, upwards
// for negative); dot ends on the line after the last one treated.
int each_line(int f, int n, int (*convert)()) {
  if (curbp->modes & MODE_VIEW) return rdonly();
  if (!f) n = 1;
  int step = n > 0 ? 1 : -1;
  while (n != 0) {
    int s = convert();
    if (s != TRUE) return s;
    // Once the buffer's end (or start) is reached, the remaining lines would
    // all be this one again, which changes nothing more.
    if (forwline(TRUE, step) != TRUE) break;
    n -= step;
  }
  return TRUE;
}

// Replaces every tab of the dot line by the spaces that reach the same column.
int detab_line() {
  curwp->dot_offset = 0;
  int col = 0;
  while (curwp->dot_offset < llength(curwp->dot_line)) {
    int c = dot_char();
    if (c != '\t') {
      line* lp = curwp->dot_line;
      col = char_column(col, ltext(lp) + curwp->dot_offset, llength(lp) - curwp->dot_offset);
      curwp->dot_offset = char_next(ltext(lp), llength(lp), curwp->dot_offset);
      continue;
    }
    int width = next_tab_stop(col) - col;
    int s = ldelete(1, FALSE);
    if (s == TRUE) s = insspace(TRUE, width);
    if (s != TRUE) return s;
    curwp->dot_offset += width;
    col += width;
  }
  return TRUE;
}

// Replaces each run of two or more spaces that reaches a tab stop by one tab.
// A tab ends a run, so what is replaced is always spaces alone.
int entab_line() {
  curwp->dot_offset = 0;
  int col = 0;
  int run = -1;  // column where the present run of spaces began
  while (curwp->dot_offset < llength(curwp->dot_line)) {
    if (run >= 0 && next_tab_stop(run) <= col) {
      int len = col - run;
      if (len > 1) {
        curwp->dot_offset -= len;
        int s = ldelete(len, FALSE);
        if (s == TRUE) s = linsert(1, '\t');
        if (s != TRUE) return s;
      }
      run = -1;
    }
    int c = dot_char();
    if (c == ' ') {
      if (run < 0) run = col;
    } else {
      run = -1;
    }
    line* lp = curwp->dot_line;
    col = char_column(col, ltext(lp) + curwp->dot_offset, llength(lp) - curwp->dot_offset);
    curwp->dot_offset = char_next(ltext(lp), llength(lp), curwp->dot_offset);
  }
  return TRUE;
}

// Drops the blanks that end the dot line, though none before dot.
int trim_line() {
  line* lp = curwp->dot_line;
  int len = llength(lp);
  while (len > curwp->dot_offset && (lgetc(lp, len - 1) == ' ' || lgetc(lp, len - 1) == '\t'))
    --len;
  if (len == llength(lp)) return TRUE;
  const int doto = curwp->dot_offset;
  curwp->dot_offset = len;
  const int s = ldelete(llength(lp) - len, FALSE);
  curwp->dot_offset = doto;
  return s;
}

// After a conversion: the change flagged and line motion not continued.
int finish_lines(int s, bool to_bol) {
  if (s != TRUE) return s;
  if (to_bol) curwp->dot_offset = 0;
  thisflag &= ~CMD_VERTICAL;
  lchange(REDRAW_EDIT);
  return TRUE;
}

}  // namespace

int tab(int, int n) {
  if (n < 0) return FALSE;
  if (n != 1) {
    tabsize = n;
    return TRUE;
  }
  if (tabsize == 0) return linsert(1, '\t');
  return linsert(tabsize - getccol(FALSE) % tabsize, ' ');
}

int detab(int f, int n) { return finish_lines(each_line(f, n, detab_line), true); }
int entab(int f, int n) { return finish_lines(each_line(f, n, entab_line), true); }
int trim(int f, int n) { return finish_lines(each_line(f, n, trim_line), false); }

}  // namespace qv
