// Shared set-up of the search tests: the in-memory terminal behind `term`, a
// buffer filled from text in one window, and positions written as
// (line number, offset) or as a character index into the buffer's text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core.h"
#include "display/display.h"
#include "search/search.h"
#include "support/memterm.h"
#include "support/textbuf.h"

namespace qvtest {

struct Pos {
  int line;                     // 1 is the first line; count + 1 the header
  int off;
  bool operator==(const Pos&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pos& p) {
  return os << "(" << p.line << "," << p.off << ")";
}

// Lines of text, MAGIC / EXACT as asked, dot at the start, terminal open.
inline void search_buffer(const std::vector<std::string>& lines, int modes = 0) {
  install_memterm(24, 80);
  qv::term.open();
  text_buffer(lines);
  qv::curbp->modes = modes;
}

inline Pos dot() {
  return {dot_line_no(), qv::curwp->dot_offset};
}

inline int line_number(const qv::line* target) {
  int n = 1;
  for (qv::line* lp = qv::curbp->header->next; lp != target; lp = lp->next) {
    if (lp == qv::curbp->header) return -1;
    ++n;
  }
  return n;
}

inline Pos match_pos() {
  return {line_number(qv::matchline), qv::matchoff};
}

// What the message line shows, trailing blanks dropped.
inline std::string message() {
  std::string row = screen_row(qv::term.last_row);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// Sets pat (and tap) as the prompt would, without the prompt.
inline void set_pattern(const std::string& p) {
  qv::strncpy(qv::pat, p.c_str(), qv::PAT_LEN - 1);
  qv::rvstrcpy(qv::tap, qv::pat);
  qv::matchlen = static_cast<int>(std::strlen(qv::pat));
}

}  // namespace qvtest
