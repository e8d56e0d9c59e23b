// update: from the windows' redraw flags to the least terminal output.
#include "display/display.h"

#include "core/journal.h"

#include "core/chars.h"

namespace qv {

int redisplay_deferred = FALSE;
int screen_drawn = FALSE;

namespace {

// Draws lp from the virtual cursor with its faces; the row's end clips it, so
// that drawing costs the columns shown, whatever the line's length.
void putline(const window* wp, const line* lp) {
  vtputfaced(ltext(lp), line_faces(wp, lp), llength(lp), true);
}

// Row `row` of wp shows line lp (nothing past the end), after a gutter of g
// columns with its number; tab stops count from the text's first column.
void draw_row(const window* wp, int row, const line* lp, long long number, int g) {
  const bool past_end = lp == wp->buf->header;
  if (g > 0) draw_gutter(row, past_end ? 0 : number, g);
  vtmove(row, g);
  taboff = -g;
  if (!past_end) putline(wp, lp);
  taboff = 0;
  vteeol();
}

// Row r of line lp (r.index 0 with its number in the gutter, the rows after it
// with a blank gutter); the line's faces are lf (null: none).
void draw_wrapped_row(int row, const line* lp, const face* lf, const wrap_row& r, long long number, int g) {
  if (g > 0) draw_gutter(row, r.index == 0 ? number : 0, g);
  vtmove(row, g);
  taboff = r.col - g;
  vtputfaced(ltext(lp) + r.start, lf != nullptr ? lf + r.start : nullptr, r.end - r.start, false);
  taboff = 0;
  vteeol();
}

void mark_row(int row) {
  vscreen[row]->flags |= ROW_CHANGED;
  vscreen[row]->flags &= ~(ROW_REVERSE_WANTED | ROW_EXTENDED);
}

// Rows `row` to the window's end of wrapped window wp, from row `skip` of
// line lp (numbered `number`) down.
void draw_wrapped_from(window* wp, int row, line* lp, int skip, long long number) {
  const int g = gutter_width(wp);
  const int end = wp->top_row + wp->rows;
  line* hdr = wp->buf->header;
  while (row < end) {
    if (lp == hdr) {
      mark_row(row);
      draw_row(wp, row, hdr, 0, g);
      ++row;
      continue;
    }
    const face* lf = line_faces(wp, lp);
    wrap_row r;
    while (row < end && next_wrap_row(wp, lp, r)) {
      if (r.index < skip) continue;
      mark_row(row);
      draw_wrapped_row(row, lp, lf, r, number, g);
      ++row;
    }
    skip = 0;
    lp = lforw(lp);
    ++number;
  }
}

// Display column of dot in its line, in the current window.
int dot_column() {
  int col = 0;
  const line* dp = curwp->dot_line;
  const int end = curwp->dot_offset < llength(dp) ? curwp->dot_offset : llength(dp);
  for (int i = 0; i < end; i = char_next(ltext(dp), llength(dp), i))
    col = char_column(col, ltext(dp) + i, llength(dp) - i);
  return col;
}

// Where a reframe puts dot: k is the row dot fell to (-1 just above the
// window, rows just below it, else any other value: wp's force_row stands).
// Just outside, the window moves by the scroll count (and the terminal's
// scrolling is asked for); the result is how many rows go above dot's.
int rows_above_dot(window* wp, int k) {
  int n;
  if (k == -1) {
    n = scrollcount;
    scrflags |= REDRAW_INSERTED;
  } else if (k == wp->rows) {
    n = -scrollcount;
    scrflags |= REDRAW_DELETED;
  } else {
    n = wp->force_row;
  }
  wp->flags |= REDRAW_MODE;
  if (n > 0) return n - 1 < wp->rows - 1 ? n - 1 : wp->rows - 1;
  if (n < 0) return wp->rows + n > 0 ? wp->rows + n : 0;
  return wp->rows / 2;
}

void reframe_wrapped(window* wp) {
  clamp_top_skip(wp);
  int k;
  if ((wp->flags & REDRAW_FORCE) == 0) {
    const int d = rows_to_dot(wp, wp->rows + 1);
    if (d >= 0 && d < wp->rows) return;
    if (d == -1 || d == wp->rows)
      k = term.scroll != nullptr ? d : wp->force_row;
    else
      k = wp->rows + 1;
  } else {
    k = wp->force_row;
  }
  const int above = rows_above_dot(wp, k);
  line* lp = wp->dot_line;
  int r = wrap_offset_row(wp, lp, wp->dot_offset, nullptr);
  window_move_rows(wp, &lp, &r, -above);
  wp->top_line = lp;
  wp->top_skip = r;
  wp->flags |= REDRAW_HARD;
  wp->flags &= ~REDRAW_FORCE;
}

// The number of the line on row `row` of wp, counted only for a gutter.
long long row_number(const window* wp, int row, int g) {
  return g > 0 ? top_line_number(wp) + (row - wp->top_row) : 0;
}

// Makes sure the images hold the terminal's present size; a driver that reopened
// on a larger terminal would otherwise have us draw outside them.
void fit_images() {
  if (term.last_row + 1 <= term.max_rows && term.cols <= term.max_cols && vscreen != nullptr)
    return;
  if (vtgrow(term.last_row + 1, term.cols)) return;
  // Out of memory: show what fits rather than write past the images.
  if (vscreen == nullptr) return;
  // Rows count from 0, so images of 50 rows allow a last_row of 49 at most.
  if (term.last_row >= term.max_rows) term.last_row = term.max_rows - 1;
  if (term.cols > term.max_cols) term.cols = term.max_cols;
}

void propagate_mode() {
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if ((wp->flags & REDRAW_MODE) == 0 || wp->buf->window_count <= 1) continue;
    for (window* op = wheadp; op != nullptr; op = op->next)
      if (op->buf == wp->buf) op->flags |= REDRAW_MODE;
  }
}

void update_window(window* wp) {
  reframe(wp);
  if (gutter_changed(wp)) wp->flags |= REDRAW_HARD;
  highlight_window(wp);
  scrflags |= wp->flags & (REDRAW_DELETED | REDRAW_INSERTED);
  wp->flags &= ~(REDRAW_DELETED | REDRAW_INSERTED);
  if ((wp->flags & ~REDRAW_MODE) == REDRAW_EDIT)
    updone(wp);
  else if (wp->flags & ~REDRAW_MOVE)
    updall(wp);
  if (scrflags != 0 || (wp->flags & REDRAW_MODE) || showpos) modeline(wp);
  wp->flags = 0;
  wp->force_row = 0;
}

}  // namespace

int update(int force) {
  if (!force && kbdmode == KBD_PLAY) return STATUS_TRUE;
  // What the screen is about to show is in the journal first: a kill after
  // it showed loses none of it.
  if (journal_waiting != 0 && journal_hooks.write_all != nullptr) journal_hooks.write_all();
  if (term.move == nullptr || term.put_char == nullptr) return STATUS_TRUE;  // no terminal yet
  fit_images();
  if (vscreen == nullptr) return STATUS_TRUE;
  displaying = TRUE;
  highlight_update();
  propagate_mode();
  for (window* wp = wheadp; wp != nullptr; wp = wp->next)
    if (wp->flags != 0)
      update_window(wp);
    else if (showpos && wp == curwp)
      modeline(wp);  // dot may have moved within its line, which sets no flag
  if (curwp != nullptr) {
    updpos();
    upddex();
  }
  if (sgarbf) updgar();
  updupd(force);
  movecursor(currow, curcol - lbound + (curwp != nullptr ? gutter_width(curwp) : 0));
  term.flush();
  displaying = FALSE;
  redisplay_deferred = FALSE;
  while (chg_width != 0 || chg_height != 0) newscreensize(chg_height, chg_width);
  return STATUS_TRUE;
}

void reframe(window* wp) {
  if (window_wraps(wp)) {
    reframe_wrapped(wp);
    return;
  }
  wp->top_skip = 0;
  line* hdr = wp->buf->header;
  int k = 0;
  if ((wp->flags & REDRAW_FORCE) == 0) {
    line* lp = wp->top_line;
    int i = 0;
    if (lback(lp) != hdr) {
      lp = lback(lp);
      i = -1;
    }
    for (;; ++i, lp = lforw(lp)) {
      if (i > wp->rows) {
        k = wp->rows + 1;
        break;
      }
      if (lp == wp->dot_line) {
        if (i >= 0 && i < wp->rows) return;
        k = term.scroll != nullptr ? i : wp->force_row;
        break;
      }
      if (lp == hdr) {
        k = i;
        break;
      }
    }
  } else {
    k = wp->force_row;
  }

  int above = rows_above_dot(wp, k);
  line* lp = wp->dot_line;
  while (above-- > 0 && lback(lp) != hdr) lp = lback(lp);
  wp->top_line = lp;
  wp->flags |= REDRAW_HARD;
  wp->flags &= ~REDRAW_FORCE;
}

void updone(window* wp) {
  line* lp = wp->top_line;
  int row = wp->top_row;
  const int end = wp->top_row + wp->rows;
  if (window_wraps(wp)) {
    // The dot line may now take more or fewer rows: its rows and those below
    // are built again (the update sends only the cells that differ).
    int skip = clamp_top_skip(wp);
    long long number = gutter_width(wp) > 0 ? top_line_number(wp) : 0;
    while (lp != wp->dot_line) {
      if (lp == wp->buf->header) return;
      row += wrap_line_rows(wp, lp) - skip;
      if (row >= end) return;
      skip = 0;
      lp = lforw(lp);
      ++number;
    }
    // A line that gained or lost a row moves the rows below it: a hint lets
    // the terminal scroll them instead of having them rewritten.
    const int rows_now = wrap_line_rows(wp, lp);
    static const window* last_window = nullptr;
    static const line* last_line = nullptr;
    static int last_rows = 0;
    if (last_window == wp && last_line == lp && last_rows != rows_now)
      scrflags |= rows_now > last_rows ? REDRAW_INSERTED : REDRAW_DELETED;
    last_window = wp;
    last_line = lp;
    last_rows = rows_now;
    draw_wrapped_from(wp, row, lp, skip, number);
    return;
  }
  while (lp != wp->dot_line) {
    if (lp == wp->buf->header || ++row >= end) return;  // dot is not in the window
    lp = lforw(lp);
  }
  vscreen[row]->flags |= ROW_CHANGED;
  vscreen[row]->flags &= ~ROW_REVERSE_WANTED;
  const int g = gutter_width(wp);
  draw_row(wp, row, lp, row_number(wp, row, g), g);
}

void updall(window* wp) {
  line* lp = wp->top_line;
  const int g = gutter_width(wp);
  if (window_wraps(wp)) {
    draw_wrapped_from(wp, wp->top_row, lp, clamp_top_skip(wp), g > 0 ? top_line_number(wp) : 0);
    return;
  }
  const long long first = row_number(wp, wp->top_row, g);
  for (int row = wp->top_row; row < wp->top_row + wp->rows; ++row) {
    vscreen[row]->flags |= ROW_CHANGED;
    vscreen[row]->flags &= ~ROW_REVERSE_WANTED;
    draw_row(wp, row, lp, first + (row - wp->top_row), g);
    if (lp != wp->buf->header) lp = lforw(lp);
  }
}

namespace {

// Where updpos's walk to dot passed, for updext to start from: the offset and
// column of a character start every STEP bytes or so, the last MARKS of them
// (a ring), so that a shifted row finds its first character without walking
// the line again from its start.
constexpr int STEP = 4096;
constexpr int MARKS = 16;
struct column_mark {
  int off;
  int col;
};
column_mark marks[MARKS];
int marks_made = 0;        // marks written by the last walk
const line* marks_of = nullptr;  // its line

int dot_column(const line* dp, int end) {
  const char* t = ltext(dp);
  const int used = llength(dp);
  marks_of = dp;
  marks_made = 0;
  int off = 0;
  int col = 0;
  while (off < end) {
    marks[marks_made % MARKS] = {off, col};
    ++marks_made;
    col = column_walk(t, used, &off, col, end - off > STEP ? off + STEP : end);
  }
  return col;
}

// The latest mark of dp's walk at or left of column goal; the line's start when none.
column_mark mark_before(const line* dp, int goal) {
  if (dp == marks_of) {
    for (int k = marks_made - 1; k >= 0 && k >= marks_made - MARKS; --k) {
      const column_mark& m = marks[k % MARKS];
      if (m.col <= goal) return m;
    }
  }
  return {0, 0};
}

}  // namespace

void updpos() {
  if (window_wraps(curwp)) {
    // The cursor stands on dot's row; lbound is the line column at that
    // row's start, so that curcol - lbound is the column in the row.
    const int d = rows_to_dot(curwp, curwp->rows);
    currow = curwp->top_row + (d < 0 || curwp->rows <= 0 ? 0 : d >= curwp->rows ? curwp->rows - 1 : d);
    int col = 0;
    wrap_offset_row(curwp, curwp->dot_line, curwp->dot_offset, &col);
    curcol = dot_column();
    lbound = curcol - col;
    return;
  }
  line* lp = curwp->top_line;
  currow = curwp->top_row;
  const int last = curwp->top_row + curwp->rows - 1;
  while (lp != curwp->dot_line && lp != curwp->buf->header && currow < last) {
    ++currow;
    lp = lforw(lp);
  }
  const line* dp = curwp->dot_line;
  const int end = curwp->dot_offset < llength(dp) ? curwp->dot_offset : llength(dp);
  curcol = dot_column(dp, end);
  if (curcol >= term.cols - gutter_width(curwp) - 1 && curwp->rows > 0) {
    vscreen[currow]->flags |= ROW_CHANGED | ROW_EXTENDED;
    updext();
  } else {
    lbound = 0;
  }
}

void updext() {
  const int g = gutter_width(curwp);
  const int shift = term.shift_size > 0 ? term.shift_size : 1;
  int r = (curcol - (term.cols - g)) % shift + term.margin;
  lbound = curcol - r + 1;
  taboff = lbound - g;
  // Drawing starts at the first character that reaches into the shown part
  // (one that begins left of it shows only what is right of the edge).
  const line* lp = curwp->dot_line;
  int start = 0;
  const column_mark m = mark_before(lp, lbound);
  const int from = offset_past_column_from(ltext(lp), llength(lp), m.off, m.col, lbound, &start);
  vtmove(currow, g + start - lbound);
  const face* faces = line_faces(curwp, lp);
  vtputfaced(ltext(lp) + from, faces != nullptr ? faces + from : nullptr, llength(lp) - from, true);
  marks_of = nullptr;  // the line may change before the next walk
  vteeol();
  taboff = 0;
  if (g > 0) draw_gutter(currow, dot_line_number(curwp), g);
  vtmove(currow, g);
  vtputc('$');
}

void upddex() {
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (window_wraps(wp)) continue;  // its rows are never shifted
    line* lp = wp->top_line;
    line* hdr = wp->buf->header;
    const int g = gutter_width(wp);
    for (int row = wp->top_row; row < wp->top_row + wp->rows; ++row) {
      if (vscreen[row]->flags & ROW_EXTENDED) {
        bool still = wp == curwp && lp == wp->dot_line && lp != hdr && curcol >= term.cols - g - 1;
        if (!still) {
          draw_row(wp, row, lp, row_number(wp, row, g), g);
          vscreen[row]->flags &= ~ROW_EXTENDED;
          vscreen[row]->flags |= ROW_CHANGED;
        }
      }
      if (lp != hdr) lp = lforw(lp);
    }
  }
}

void updgar() {
  // Only a message written before the screen was first drawn stays, or one
  // written while the redisplay waited for the input to drain (it may come
  // from a later command than the one that spoilt the screen): others were
  // seen already, and a full redraw leaves the message line empty.
  const bool keep_message = (!screen_drawn || redisplay_deferred) && mpresf;
  screen_drawn = TRUE;
  for (int row = 0; row < term.last_row; ++row) {
    vscreen[row]->flags |= ROW_CHANGED;
    vscreen[row]->flags &= ~ROW_REVERSE;
    blank_cells(pscreen[row], 0, term.cols);
  }
  movecursor(0, 0);
  term.erase_eop();
  sgarbf = FALSE;
  mpresf = FALSE;
  if (keep_message) mlrestore();
}

void updupd(int /*force*/) {
  if (scrflags & REDRAW_DELETED) scrolls(FALSE);
  if (scrflags & REDRAW_INSERTED) scrolls(TRUE);
  // Left set, these requests would scroll again at the next update.
  scrflags = 0;
  for (int row = 0; row < term.last_row; ++row)
    if (vscreen[row]->flags & ROW_CHANGED) updateline(row, vscreen[row], pscreen[row]);
}

int upscreen(int, int) { return update(TRUE); }

}  // namespace qv
