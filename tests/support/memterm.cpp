/*
 * Emulates a screen for tests: the editor calls the functions stored in `term`, and they change
 * the single global `mem`, which tests then inspect. Installing replaces `mem` as a whole, so it
 * has to come before keys are queued. Keys leave the queue through m_read or m_take, while output
 * lands at the cursor in two parallel grids, text and standout, which must keep the same size.
 */
#include "support/memterm.h"

#include "display/display.h"

namespace qvtest {

MemTerm mem;

namespace {

void clear_rows(int from, int to) {
  for (int r = from; r < to; ++r) {
    mem.grid[r].assign(mem.cols, ' ');
    mem.attr[r].assign(mem.cols, ' ');
  }
}

void m_open() {
  qv::term.last_row = mem.rows - 1;
  qv::term.cols = mem.cols;
  if (qv::term.max_rows < mem.rows) qv::term.max_rows = mem.rows;
  if (qv::term.max_cols < mem.cols) qv::term.max_cols = mem.cols;
  mem.opened = true;
}
void m_close() { mem.opened = false; }
void m_nop() {}
int m_read() {
  if (mem.keys.empty()) return 7;  // ^G: a test that runs out of keys aborts
  int c = mem.keys.front();
  mem.keys.pop_front();
  return c;
}
void m_put(int c) {
  ++mem.chars_out;
  if (c == '\r') { mem.col = 0; return; }
  if (c == '\n') { if (mem.row < mem.rows - 1) ++mem.row; return; }
  if (c == '\b') { if (mem.col > 0) --mem.col; return; }
  if (mem.row >= 0 && mem.row < mem.rows && mem.col >= 0 && mem.col < mem.cols) {
    mem.grid[mem.row][mem.col] = static_cast<char>(c);
    mem.attr[mem.row][mem.col] = mem.standout ? 'R' : ' ';
  }
  // The column may rest at cols, one past the last cell, and nothing wraps. With 80 columns the
  // 80th character fills column 79 and leaves the cursor at 80; the 81st is counted but stored
  // nowhere.
  if (mem.col < mem.cols) ++mem.col;
}
int m_take(int c) {
  // Takes the first match wherever it stands in the queue; keys queued ahead of it stay pending.
  for (auto it = mem.keys.begin(); it != mem.keys.end(); ++it) {
    if (*it == c) {
      mem.keys.erase(it);
      return qv::TRUE;
    }
  }
  return qv::FALSE;
}
void m_flush() { mem.log += 'f'; }
void m_move(int r, int c) {
  mem.log += 'm';
  ++mem.moves;
  mem.row = r;
  mem.col = c;
}
void m_eeol() {
  mem.log += 'e';
  if (mem.row < 0 || mem.row >= mem.rows) return;
  for (int c = mem.col; c < mem.cols; ++c) {
    mem.grid[mem.row][c] = ' ';
    mem.attr[mem.row][c] = mem.standout ? 'R' : ' ';
  }
}
void m_eeop() {
  mem.log += 'E';
  // Blanks the whole grid wherever the cursor is, and without standout, unlike m_eeol.
  clear_rows(0, mem.rows);
  mem.row = mem.col = 0;
}
void m_beep() {
  mem.log += 'b';
  ++mem.beeps;
}
void m_rev(int on) {
  mem.log += 'r';
  mem.standout = on != 0;
}
int m_cres(const char*) { return qv::STATUS_TRUE; }
void m_scroll(int from, int to, int count) {
  mem.log += 's';
  // Copies are filled from the untouched grid, so overlapping source and target rows cannot
  // overwrite each other.
  std::vector<std::string> g = mem.grid, a = mem.attr;
  for (int i = 0; i < count; ++i) {
    if (from + i < mem.rows && to + i < mem.rows && to + i >= 0) {
      g[to + i] = mem.grid[from + i];
      a[to + i] = mem.attr[from + i];
    }
  }
  // Rows uncovered by the move are blank.
  if (to < from) {
    // Moving 4 rows from 5 to 3 fills rows 3 to 6 and blanks 7 and 8.
    for (int r = to + count; r < from + count && r < mem.rows; ++r) {
      g[r].assign(mem.cols, ' ');
      a[r].assign(mem.cols, ' ');
    }
  } else {
    for (int r = from; r < to && r < mem.rows; ++r) {
      g[r].assign(mem.cols, ' ');
      a[r].assign(mem.cols, ' ');
    }
  }
  mem.grid = g;
  mem.attr = a;
}

}  // namespace

void install_memterm(int rows, int cols, bool can_scroll) {
  mem = MemTerm{};
  mem.rows = rows;
  mem.cols = cols;
  mem.scroll_capable = can_scroll;
  mem.grid.assign(rows, std::string(cols, ' '));
  mem.attr.assign(rows, std::string(cols, ' '));
  qv::term.max_rows = rows > 127 ? rows : 127;
  qv::term.max_cols = cols > 127 ? cols : 127;
  qv::term.last_row = rows - 1;
  qv::term.cols = cols;
  qv::term.margin = 8;
  qv::term.shift_size = 64;
  qv::term.pause_count = 10;
  qv::term.open = m_open;
  qv::term.close = m_close;
  qv::term.key_open = m_nop;
  qv::term.key_close = m_nop;
  qv::term.read_char = m_read;
  qv::term.put_char = m_put;
  qv::term.flush = m_flush;
  qv::term.move = m_move;
  qv::term.erase_eol = m_eeol;
  qv::term.erase_eop = m_eeop;
  qv::term.beep = m_beep;
  qv::term.reverse = m_rev;
  qv::term.set_resolution = m_cres;
  qv::term.scroll = can_scroll ? m_scroll : nullptr;
  qv::term.take_key = m_take;
}

void type(const std::string& keys) {
  // Going through unsigned char queues bytes above 127 as 128 to 255, not as negative numbers.
  for (unsigned char c : keys) mem.keys.push_back(c);
}

std::string screen_row(int r) { return mem.grid.at(r); }

}  // namespace qvtest
