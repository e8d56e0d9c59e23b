// The calls up the layers, each through its table entry or its safe default.
#include "core/upcalls.h"

#include "core/chars.h"
#include "core/core.h"
#include "core/message.h"

namespace qv {

// Routes calls from the text model to the layers above through five tables of function pointers.
// The tables start zeroed, so each entry is null until it is filled, and each function tests its
// entry at the moment of the call. Filling or clearing an entry therefore takes effect on the next
// call, and entries can be set independently.
message_upcalls message_up = {};
screen_upcalls screen_up = {};
command_upcalls command_up = {};
buffer_upcalls buffer_up = {};
signal_upcalls signal_up = {};

// ---- core/message.h ------------------------------------------------------------
int mlformat_args(const char* fmt, va_list* ap) {
  return message_up.format != nullptr ? message_up.format(fmt, ap) : STATUS_TRUE;
}

// The list is passed by address, so the format entry reads from this very va_list. The status is
// held in s because va_end must run before returning.
int mlwrite_unchecked(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int s = mlformat_args(fmt, &ap);
  va_end(ap);
  return s;
}

// No arguments exist here, so ap is null: fmt must hold no conversion that takes one, and the
// format entry has to accept null.
int mlprompt(const char* fmt) { return mlformat_args(fmt, nullptr); }

int mlyesno(const char* question) {
  return message_up.yes_no != nullptr ? message_up.yes_no(question) : STATUS_FALSE;
}

int screen_last_row() { return screen_up.last_row != nullptr ? screen_up.last_row() : 23; }

bool screen_scrolls() { return screen_up.scrolls != nullptr && screen_up.scrolls(); }

void screen_beep() {
  if (screen_up.beep != nullptr) screen_up.beep();
}

void kill_to_clipboard() {
  if (screen_up.kill_to_clipboard != nullptr) screen_up.kill_to_clipboard();
}

// Rows of lines: without the display every line is one row, its columns those
// of the line.
int window_line_rows(const window* wp, const line* lp) {
  return screen_up.line_rows != nullptr ? screen_up.line_rows(wp, lp) : 1;
}

int window_offset_row(const window* wp, const line* lp, int offset, int* col) {
  if (screen_up.offset_row != nullptr) return screen_up.offset_row(wp, lp, offset, col);
  if (col != nullptr) {
    int c = 0;
    // An offset past the end is clamped: 9 in a 4-byte line measures up to 4.
    const int end = offset < llength(lp) ? offset : llength(lp);
    for (int i = 0; i < end; i = char_next(ltext(lp), llength(lp), i))
      c = char_column(c, ltext(lp) + i, llength(lp) - i);
    *col = c;
  }
  return 0;
}

int window_row_start(const window* wp, const line* lp, int row) {
  return screen_up.row_start != nullptr ? screen_up.row_start(wp, lp, row) : 0;
}

int window_row_offset(const window* wp, const line* lp, int row, int col) {
  if (screen_up.row_offset != nullptr) return screen_up.row_offset(wp, lp, row, col);
  int c = 0;
  int i = 0;
  for (; i < llength(lp); i = char_next(ltext(lp), llength(lp), i)) {
    const int next = char_column(c, ltext(lp) + i, llength(lp) - i);
    // Stops at the character covering col: if one spans columns 1 to 7, next is 8, so col 5 gives
    // its starting offset.
    if (next > col) break;
    c = next;
  }
  // When col lies beyond the text this is llength(lp), which is 0 for an empty line.
  return i;
}

// ---- core/upcalls.h -------------------------------------------------------------
int up_execute(int c, int f, int n) {
  return command_up.execute != nullptr ? command_up.execute(c, f, n) : STATUS_FALSE;
}

void cknewwindow() {
  if (command_up.window_changed != nullptr) command_up.window_changed();
}

// Without a reader the status is failure, so a caller checking it won't mistake curbp's text for
// the file's.
int up_readin(const char* fname, int lockfl) {
  return buffer_up.read_file != nullptr ? buffer_up.read_file(fname, lockfl) : STATUS_FALSE;
}

void forget_store_buffer(buffer* bp) {
  if (buffer_up.deleting != nullptr) buffer_up.deleting(bp);
}

void up_run_noted_signals() {
  if (signal_up.run_noted != nullptr) signal_up.run_noted();
}

void up_terminal_lost(int status) {
  if (signal_up.terminal_lost != nullptr) signal_up.terminal_lost(status);
}

}  // namespace qv
