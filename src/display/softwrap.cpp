// Long lines on several rows: where each row of a line starts and ends in a
// window onto a buffer in SWRAP mode, and the row arithmetic the redisplay,
// the paging commands and a pointer click share.
#include "display/display.h"

#include "core/chars.h"

namespace qv {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the row that starts at byte `start`, display column startcol of the
// line, ends when it may be `width` columns wide: after the last blank that
// fits, else before the first character that does not (a wide character is
// never split); a row holds one character at least. *endcol gets the line's
// display column at the end.
int row_end(const char* t, int len, int start, int startcol, int width, int* endcol) {
  int col = startcol;
  int brk = -1;
  int brkcol = 0;
  for (int i = start; i < len;) {
    const int next = char_column(col, t + i, len - i);
    const int ni = char_next(t, len, i);
    if (next - startcol > width) {
      if (i == start) {
        *endcol = next;
        return ni;
      }
      if (brk > start) {
        *endcol = brkcol;
        return brk;
      }
      *endcol = col;
      return i;
    }
    col = next;
    i = ni;
    if (is_blank(t[i - 1])) {
      brk = i;
      brkcol = col;
    }
  }
  *endcol = col;
  return len;
}

}  // namespace

bool window_wraps(const window* wp) { return wp != nullptr && (wp->buf->modes & MODE_SWRAP) != 0; }

int wrap_width(const window* wp) {
  const int w = term.cols - gutter_width(wp);
  return w > 0 ? w : 1;
}

bool next_wrap_row(const window* wp, const line* lp, wrap_row& r) {
  const int len = llength(lp);
  if (r.index >= 0) {
    if (r.end >= len) {
      // A last row filled to the edge is followed by an empty one, where the
      // cursor stands at the line's end.
      if (r.start < len && window_wraps(wp) && r.endcol - r.col >= r.width) {
        r.start = r.end = len;
        r.col = r.endcol;
        ++r.index;
        return true;
      }
      return false;
    }
    r.start = r.end;
    r.col = r.endcol;
  } else {
    r.start = 0;
    r.col = 0;
    r.width = wrap_width(wp);
  }
  ++r.index;
  if (!window_wraps(wp)) {
    r.end = len;
    r.endcol = r.col;
    return true;
  }
  r.end = row_end(ltext(lp), len, r.start, r.col, r.width, &r.endcol);
  return true;
}

int wrap_line_rows(const window* wp, const line* lp) {
  if (!window_wraps(wp) || lp == wp->buf->header) return 1;
  wrap_row r;
  int n = 0;
  while (next_wrap_row(wp, lp, r)) ++n;
  return n;
}

int wrap_offset_row(const window* wp, const line* lp, int offset, int* col) {
  wrap_row r;
  wrap_row last;
  while (next_wrap_row(wp, lp, r)) {
    last = r;
    if (offset < r.end) break;
  }
  if (last.index < 0) last.index = 0;
  if (col != nullptr) {
    int c = last.col;
    const int end = offset < llength(lp) ? offset : llength(lp);
    for (int i = last.start; i < end; i = char_next(ltext(lp), llength(lp), i))
      c = char_column(c, ltext(lp) + i, llength(lp) - i);
    *col = c - last.col;
  }
  return last.index;
}

int wrap_row_start(const window* wp, const line* lp, int row) {
  wrap_row r;
  int start = 0;
  while (next_wrap_row(wp, lp, r)) {
    start = r.start;
    if (r.index >= row) break;
  }
  return start;
}

int wrap_row_offset(const window* wp, const line* lp, int row, int col) {
  wrap_row r;
  wrap_row found;
  bool last = true;
  while (next_wrap_row(wp, lp, r)) {
    found = r;
    if (r.index >= row) {
      wrap_row after = r;
      last = !next_wrap_row(wp, lp, after);
      break;
    }
  }
  if (found.index < 0) return 0;
  const char* t = ltext(lp);
  const int len = llength(lp);
  int c = found.col;
  int i = found.start;
  int prev = i;
  for (; i < found.end; i = char_next(t, len, i)) {
    const int next = char_column(c, t + i, len - i);
    if (next - found.col > col) return i;
    c = next;
    prev = i;
  }
  // Past the row's text: the line's end on its last row, else the row's last
  // character (the next row starts where this one ends).
  return last || found.end == found.start ? i : prev;
}

int clamp_top_skip(window* wp) {
  const int rows = wrap_line_rows(wp, wp->top_line);
  if (wp->top_skip >= rows) wp->top_skip = rows - 1;
  if (wp->top_skip < 0 || !window_wraps(wp)) wp->top_skip = 0;
  return wp->top_skip;
}

int rows_to_dot(const window* wp, int limit) {
  const line* hdr = wp->buf->header;
  const line* lp = wp->top_line;
  const int skip = window_wraps(wp) ? wp->top_skip : 0;
  // Dot on the row just above the window.
  if (skip == 0 && lback(lp) == wp->dot_line && lp != lforw(hdr)) {
    const line* up = lback(lp);
    return wrap_offset_row(wp, up, wp->dot_offset, nullptr) == wrap_line_rows(wp, up) - 1 ? -1
                                                                                          : ROWS_FAR;
  }
  int d = -skip;
  while (lp != wp->dot_line) {
    if (lp == hdr || d > limit) return ROWS_FAR;
    d += wrap_line_rows(wp, lp);
    lp = lforw(lp);
  }
  return d + wrap_offset_row(wp, lp, wp->dot_offset, nullptr);
}

bool window_position_at(const window* wp, int srow, int scol, line** lpp, int* offset) {
  if (srow < wp->top_row || srow >= wp->top_row + wp->rows || scol < 0) return false;
  line* lp = wp->top_line;
  int r = window_wraps(wp) ? wp->top_skip : 0;
  const int rows = wrap_line_rows(wp, lp);
  if (r >= rows) r = rows - 1;
  const int moved = window_move_rows(wp, &lp, &r, srow - wp->top_row);
  *lpp = lp;
  if (lp == wp->buf->header || moved < srow - wp->top_row) {
    *lpp = wp->buf->header;
    *offset = 0;
    return true;
  }
  const int g = gutter_width(wp);
  if (scol < g) {
    *offset = 0;
    return true;
  }
  int col = scol - g;
  // The current window's cursor line may show shifted left.
  if (!window_wraps(wp) && wp == curwp && lp == wp->dot_line) col += lbound;
  *offset = wrap_row_offset(wp, lp, r, col);
  return true;
}

}  // namespace qv
