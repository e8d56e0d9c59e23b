// Shared set-up of the redisplay tests: the in-memory terminal behind `term`,
// opened through vtinit, a buffer in one window, and a trace of every terminal
// operation in order so that tests can compare exact output.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qvtest {

// Everything sent since the last clear: characters as themselves, and
// operations as <m r,c> (move), <e> (erase to end of line), <E> (clear),
// <r1>/<r0> (standout), <s f,t,n> (scroll), <b> (bell).
inline std::string trace;

struct TraceHooks {
  static inline void (*put)(int) = nullptr;
  static inline void (*move)(int, int) = nullptr;
  static inline void (*eeol)() = nullptr;
  static inline void (*eeop)() = nullptr;
  static inline void (*rev)(int) = nullptr;
  static inline void (*scroll)(int, int, int) = nullptr;
  static inline void (*beep)() = nullptr;
};

inline void install_trace() {
  TraceHooks::put = qv::term.put_char;
  TraceHooks::move = qv::term.move;
  TraceHooks::eeol = qv::term.erase_eol;
  TraceHooks::eeop = qv::term.erase_eop;
  TraceHooks::rev = qv::term.reverse;
  TraceHooks::scroll = qv::term.scroll;
  TraceHooks::beep = qv::term.beep;
  qv::term.put_char = [](int c) { trace += static_cast<char>(c); TraceHooks::put(c); };
  qv::term.move = [](int r, int c) {
    trace += "<m" + std::to_string(r) + "," + std::to_string(c) + ">";
    TraceHooks::move(r, c);
  };
  qv::term.erase_eol = [] { trace += "<e>"; TraceHooks::eeol(); };
  qv::term.erase_eop = [] { trace += "<E>"; TraceHooks::eeop(); };
  qv::term.reverse = [](int on) { trace += on ? "<r1>" : "<r0>"; TraceHooks::rev(on); };
  if (qv::term.scroll != nullptr)
    qv::term.scroll = [](int f, int t, int n) {
      trace += "<s" + std::to_string(f) + "," + std::to_string(t) + "," + std::to_string(n) + ">";
      TraceHooks::scroll(f, t, n);
    };
  qv::term.beep = [] { trace += "<b>"; TraceHooks::beep(); };
}

// The memterm of rows x cols opened through vtinit, traced, after the
// previous editor is freed.
inline void open_screen(int rows = 24, int cols = 80, bool can_scroll = true) {
  qv::editor_reset();
  install_memterm(rows, cols, can_scroll);
  qv::vtinit();
  qv::sgarbf = qv::TRUE;  // a terminal just opened shows nothing we know of
  install_trace();
  trace.clear();
}

// Screen and one window of rows - 2 text rows onto a buffer of the lines, drawn once.
inline void screen_with(const std::vector<std::string>& lines, int rows = 24, int cols = 80,
                        bool can_scroll = true) {
  open_screen(rows, cols, can_scroll);
  text_buffer(lines, rows - 2);
  qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
  trace.clear();
  mem.chars_out = 0;
}

// Numbered lines "line 1" ... "line n".
inline std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

// Replaces the text of lp, a line made by new_line (as all of text_buffer's
// are), in place: s fits the room new_line gives.
inline void set_line_text(qv::line* lp, const std::string& s) {
  ASSERT_LE(s.size(), static_cast<size_t>(qv::lsize(lp)));
  qv::lfill(lp, 0, s.data(), static_cast<int>(s.size()));
  qv::lsetlength(lp, static_cast<int>(s.size()));
}

// Unlinks and frees line number n of curbp (made by new_line), moving dot and
// top off it if needed.
inline void unlink_line(int n) {
  qv::line* lp = line_no(n);
  if (qv::curwp->dot_line == lp) {
    qv::curwp->dot_line = lforw(lp);
    qv::curwp->dot_offset = 0;
  }
  if (qv::curwp->top_line == lp) qv::curwp->top_line = lforw(lp);
  qv::lunlink(lp);
  free_line(lp);
  ++qv::line_serial;  // the mode line keeps line counts while this stays the same
}

// Inserts a new line of text s before line number n of curbp.
inline void insert_line_before(int n, const std::string& s) {
  qv::llink(new_line(s), line_no(n));
}

// Text of a screen image row, first cols characters.
inline std::string vrow(int r) { return std::string(qv::vscreen[r]->text, qv::term.cols); }
inline std::string prow(int r) { return std::string(qv::pscreen[r]->text, qv::term.cols); }

// s padded with spaces to the screen width.
inline std::string padded(const std::string& s, int cols = 80) {
  std::string r = s;
  r.resize(cols, ' ');
  return r;
}

// What the terminal shows equals the physical image, text and video, for every
// window row: the minimal update never leaves the terminal wrong.
inline void expect_terminal_matches_image() {
  for (int r = 0; r < qv::term.last_row; ++r) {
    EXPECT_EQ(mem.grid[r], prow(r)) << "row " << r;
    bool rev = (qv::vscreen[r]->flags & qv::ROW_REVERSE) != 0;
    for (int c = 0; c < qv::term.cols; ++c) {
      if ((mem.attr[r][c] == 'R') != rev) {
        ADD_FAILURE() << "video of row " << r << " column " << c;
        break;
      }
    }
  }
}

}  // namespace qvtest
