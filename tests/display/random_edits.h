// Random edits, motions and window changes on the buffer of a test screen, as
// the line primitives and motion commands would flag them; shared by the tests
// that check the redisplay over long runs.
#pragma once

#include <random>
#include <string>

#include "screen_fixture.h"

namespace qvtest {

inline int line_count() {
  int n = 0;
  for (qv::line* lp = qv::lforw(qv::curbp->header); lp != qv::curbp->header; lp = lforw(lp)) ++n;
  return n;
}

inline int dot_no() { return dot_line_no(); }

// As the line primitives flag a change: a buffer in several windows is
// always redrawn in full.
inline void flag_all(unsigned f) {
  if (qv::curbp->window_count != 1) f = qv::REDRAW_HARD;
  for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next)
    if (wp->buf == qv::curbp) wp->flags |= static_cast<uint8_t>(f);
}

// Keeps every window's dot and top on live lines after `gone` was unlinked.
inline void repair_after_unlink(qv::line* gone, qv::line* next) {
  for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next) {
    if (wp->dot_line == gone) {
      wp->dot_line = next;
      wp->dot_offset = 0;
    }
    if (wp->top_line == gone) wp->top_line = next;
  }
}

// Splits the screen into two windows onto curbp and draws them.
inline void make_two_windows() {
  qv::curwp->rows = 9;
  auto* w2 = new qv::window{};
  w2->buf = qv::curbp;
  w2->top_line = w2->dot_line = line_no(1);
  w2->top_row = 10;
  w2->rows = 12;
  w2->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::curwp->next = w2;
  qv::curbp->window_count = 2;
  qv::curwp->flags = qv::REDRAW_HARD | qv::REDRAW_MODE;
  qv::update(qv::FALSE);
}

// When set, typed characters come from a table of hard UTF-8 text: wide,
// combining, four-byte and invalid characters besides ASCII.
inline bool random_utf8 = false;
// The longest a typed-at line grows, and whether blanks are typed among the letters.
inline int random_line_max = 60;
inline bool random_blanks = false;

inline std::string random_piece(std::mt19937& rng) {
  static const char* const pieces[] = {
      "a", "Z", " ", "\xe6\x97\xa5", "\xe8\xaa\x9e", "e\xcc\x81", "\xcc\x81", "\xf0\x9f\x98\x80",
      "\xc3\xbc", "\xce\xb1", "\xff", "\x9b", "\xc0\xaf", "\xed\xa0\x80", "\t", "\xe2\x9c\x93",
  };
  return pieces[rng() % (sizeof pieces / sizeof pieces[0])];
}

// One random change; serial numbers the new lines.
inline void random_step(std::mt19937& rng, bool two_windows, int& serial) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int n = line_count();
  switch (pick(8)) {
    case 0: {  // type a character at the end of the dot line
      qv::line* lp = qv::curwp->dot_line;
      if (lp == qv::curbp->header || llength(lp) > random_line_max) break;
      std::string s(ltext(lp), llength(lp));
      if (random_utf8)
        s += random_piece(rng);
      else if (random_blanks && pick(6) == 0)
        s += ' ';
      else
        s += static_cast<char>('a' + pick(26));
      set_line_text(lp, s);
      qv::curwp->dot_offset = llength(lp);
      flag_all(qv::REDRAW_EDIT);
      break;
    }
    case 1: {  // delete the dot line
      if (n < 2 || qv::curwp->dot_line == qv::curbp->header) break;
      qv::line* lp = qv::curwp->dot_line;
      qv::line* after = lforw(lp);
      qv::lunlink(lp);
      ++qv::line_serial;  // the mode line keeps line counts while this stays the same
      repair_after_unlink(lp, after);
      free_line(lp);
      flag_all(qv::REDRAW_HARD | qv::REDRAW_DELETED);
      break;
    }
    case 2: {  // open a new line above dot
      int at = dot_no();
      if (at < 1) at = n + 1;
      insert_line_before(at, "new " + std::to_string(++serial));
      qv::line* lp = line_no(at);
      for (qv::window* wp = qv::wheadp; wp != nullptr; wp = wp->next)
        if (wp->top_line == lforw(lp) && wp != qv::curwp) wp->top_line = lp;
      qv::curwp->dot_line = lp;
      qv::curwp->dot_offset = 0;
      flag_all(qv::REDRAW_HARD | qv::REDRAW_INSERTED);
      break;
    }
    case 3:    // move dot a little
    case 4: {
      int to = dot_no() + pick(7) - 3;
      if (to < 1) to = 1;
      if (to > n) to = n;
      put_dot(to, 0);
      qv::curwp->flags |= qv::REDRAW_MOVE;
      break;
    }
    case 5: {  // jump anywhere, or to the end
      int to = pick(n + 1) + 1;
      if (to > n) {
        qv::curwp->dot_line = qv::curbp->header;
        qv::curwp->dot_offset = 0;
      } else {
        put_dot(to, 0);
      }
      qv::curwp->flags |= qv::REDRAW_MOVE;
      break;
    }
    case 6:  // switch windows
      if (two_windows) {
        qv::curwp = qv::curwp->next != nullptr ? qv::curwp->next : qv::wheadp;
        qv::upmode();
      }
      break;
    case 7:  // page down or up by hand
      if (pick(2) == 0) {
        int to = dot_no() + 20;
        put_dot(to > n ? n : to, 0);
        qv::curwp->top_line = qv::curwp->dot_line;
        qv::curwp->flags |= qv::REDRAW_HARD | qv::REDRAW_DELETED;
      } else {
        int to = dot_no() - 20;
        put_dot(to < 1 ? 1 : to, 0);
        qv::curwp->top_line = qv::curwp->dot_line;
        qv::curwp->flags |= qv::REDRAW_HARD | qv::REDRAW_INSERTED;
      }
      break;
  }
}

}  // namespace qvtest
