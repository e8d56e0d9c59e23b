// From a cell of the screen back to the text it shows: which window holds a
// row, and which character of which line a column of that row shows. The
// mouse finds its way with these; they read the screen as the last update
// drew it.
#include "display/display.h"

#include "core/chars.h"

namespace qv {

window* window_at_row(int row, bool* mode_line) {
  *mode_line = false;
  if (row < 0 || row >= term.last_row) return nullptr;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (row < wp->top_row || row > wp->top_row + wp->rows) continue;
    *mode_line = row == wp->top_row + wp->rows;
    return wp;
  }
  return nullptr;
}

int text_left(const window* wp) { return gutter_width(wp); }

int row_shift(const window* wp, int row) {
  if (wp != curwp || row != currow || vscreen == nullptr || row < 0 || row >= term.last_row) return 0;
  return (vscreen[row]->flags & ROW_EXTENDED) != 0 ? lbound : 0;
}

line* line_at_row(const window* wp, int row) {
  line* lp = wp->top_line;
  line* hdr = wp->buf->header;
  for (int r = wp->top_row; r < row && lp != hdr; ++r) lp = lforw(lp);
  return lp;
}

int offset_at_column(const line* lp, int col) {
  const char* text = ltext(lp);
  const int used = llength(lp);
  int at = 0;
  for (int i = 0; i < used; i = char_next(text, used, i)) {
    const int next = char_column(at, text + i, used - i);
    if (col < next) return i;  // every cell of a character (both of a wide one) gives its start
    at = next;
  }
  return used;
}

bool screen_position(const window* wp, int row, int col, line** lp, int* offset) {
  if (row < wp->top_row || row >= wp->top_row + wp->rows) return false;
  // A wrapped window's rows are pieces of lines: the soft wrap maps them.
  if (window_wraps(wp)) return window_position_at(wp, row, col, lp, offset);
  *lp = line_at_row(wp, row);
  const int left = text_left(wp);
  if (*lp == wp->buf->header || col < left) {
    *offset = 0;
    return true;
  }
  *offset = offset_at_column(*lp, col - left + row_shift(wp, row));
  return true;
}

}  // namespace qv
