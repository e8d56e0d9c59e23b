// What the mouse does: a click moves dot and chooses the window, a drag sets
// the mark where it began and carries dot along, a double click takes the
// word, the wheel scrolls the window under the pointer.
#include "app/app.h"

#include <ctime>

#include "core/chars.h"
#include "display/display.h"
#include "edit/edit.h"
#include "input/input.h"

namespace qv {

namespace {

constexpr long DOUBLE_CLICK_MS = 400;  // a second press this soon on the same cell is a double click
constexpr int WHEEL_LINES = 3;         // lines one turn of the wheel scrolls

// The press a drag goes on from, and the last press for double clicks.
struct press_state {
  window* wp = nullptr;         // the window pressed in; null when no drag goes on
  line* anchor_line = nullptr;  // where the press put dot
  int anchor_offset = 0;
  bool marked = false;          // the drag has set the mark
  long last_ms = -DOUBLE_CLICK_MS - 1;  // when the last left press came
  int last_row = -1;
  int last_col = -1;
};
press_state press;

long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool still_shown(const window* wp) {
  for (const window* p = wheadp; p != nullptr; p = p->next)
    if (p == wp) return true;
  return false;
}

void choose_window(window* wp) {
  if (wp != curwp) wselect(wp);
}

void put_dot(line* lp, int offset) {
  curwp->dot_line = lp;
  curwp->dot_offset = offset;
  curwp->flags |= REDRAW_MOVE;
}

// The one place the mouse sets the mark (a drag, a double click): what shows
// the region highlighted learns of it here.
void put_mark(window* wp, line* lp, int offset) {
  wp->mark_line = lp;
  wp->mark_offset = offset;
  wp->flags |= REDRAW_MOVE;
  region_shown = wp;  // the region shows as set-mark's does
  region_shown_buffer = wp->buf;
}

// Mark and dot around the word at (lp, offset); false when no word is there.
bool mark_word(line* lp, int offset) {
  const char* text = ltext(lp);
  const int used = llength(lp);
  if (lp == curbp->header || offset >= used || !word_char_at(lp, offset)) return false;
  int start = offset;
  while (start > 0 && word_char_at(lp, char_prev(text, start))) start = char_prev(text, start);
  int end = offset;
  while (end < used && word_char_at(lp, end)) end = char_next(text, used, end);
  put_mark(curwp, lp, start);
  put_dot(lp, end);
  return true;
}

// A left press: on a mode line it chooses that window; in the text it moves
// dot there (and on a double click takes the word) and may begin a drag.
void left_press(const mouse_report& m) {
  bool mode_line = false;
  window* wp = window_at_row(m.row, &mode_line);
  press.wp = nullptr;
  if (wp == nullptr) return;
  choose_window(wp);
  if (mode_line) return;
  line* lp;
  int offset;
  if (!screen_position(wp, m.row, m.col, &lp, &offset)) return;
  const long now = now_ms();
  const bool twice = now - press.last_ms <= DOUBLE_CLICK_MS && m.row == press.last_row && m.col == press.last_col;
  press.last_ms = twice ? -DOUBLE_CLICK_MS - 1 : now;  // a third press starts afresh
  press.last_row = m.row;
  press.last_col = m.col;
  if (twice && mark_word(lp, offset)) return;
  put_dot(lp, offset);
  press.wp = wp;
  press.anchor_line = lp;
  press.anchor_offset = offset;
  press.marked = false;
}

// The pointer moved with the left button held: the mark goes where the drag
// began, dot follows the pointer; above or below the window (or on the top
// row of the screen), the window scrolls a line that way and dot goes to the
// line that came into view.
void left_drag(const mouse_report& m) {
  window* wp = press.wp;
  if (wp == nullptr || !still_shown(wp) || wp != curwp) return;
  if (!press.marked) {
    put_mark(wp, press.anchor_line, press.anchor_offset);
    press.marked = true;
  }
  line* hdr = wp->buf->header;
  const int col = m.col < text_left(wp) ? 0 : m.col - text_left(wp);
  line* lp;
  int offset;
  // A window at the top of the screen has no row above it: its first row
  // scrolls as well, while lines remain above.
  const bool at_top = wp->top_row == 0 && m.row == 0 && lback(wp->top_line) != hdr;
  if (m.row < wp->top_row || at_top) {
    if (lback(wp->top_line) != hdr) wp->top_line = lback(wp->top_line);
    lp = wp->top_line;
    wp->flags |= REDRAW_HARD;
    offset = offset_at_column(lp, col);
  } else if (m.row >= wp->top_row + wp->rows) {
    lp = line_at_row(wp, wp->top_row + wp->rows - 1);
    if (lp != hdr) {
      lp = lforw(lp);
      wp->top_line = lforw(wp->top_line);
      wp->flags |= REDRAW_HARD;
    }
    offset = lp == hdr ? 0 : offset_at_column(lp, col);
  } else {
    screen_position(wp, m.row, m.col, &lp, &offset);
  }
  put_dot(lp, offset);
}

// The wheel scrolls the window under the pointer (the current one stays
// current) as move-window-up and move-window-down do, dot kept in it.
void wheel(const mouse_report& m) {
  bool mode_line = false;
  window* wp = window_at_row(m.row, &mode_line);
  if (wp == nullptr) return;
  window* const saved_wp = curwp;
  buffer* const saved_bp = curbp;
  curwp = wp;
  curbp = wp->buf;
  if (m.button == MOUSE_WHEEL_UP)
    mvupwind(TRUE, WHEEL_LINES);
  else
    mvdnwind(TRUE, WHEEL_LINES);
  curwp = saved_wp;
  curbp = saved_bp;
}

}  // namespace

void mouse_reset() { press = press_state{}; }

int mouse_action(const mouse_report& m) {
  if (m.button == MOUSE_WHEEL_UP || m.button == MOUSE_WHEEL_DOWN) {
    if (!m.release) wheel(m);
    return TRUE;
  }
  if (m.button != MOUSE_LEFT) return TRUE;  // the other buttons do nothing
  if (m.release) {
    press.wp = nullptr;
  } else if (m.motion) {
    left_drag(m);
  } else {
    left_press(m);
  }
  return TRUE;
}

void mouse_drag_end() { press.wp = nullptr; }

}  // namespace qv
