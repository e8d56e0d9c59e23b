// Shared set-up of the search tests: the in-memory terminal behind `term`, a
// buffer filled from text in one window, and positions written as
// (line number, offset) or as a character index into the buffer's text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "search/search.h"
#include "support/editor.h"
#include "support/memterm.h"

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
  qv::ttrow = qv::ttcol = -1;  // a fresh terminal: the cursor is nowhere known
  text_buffer(lines);
  qv::curbp->modes = modes;
}

inline Pos dot() {
  return {dot_line_no(), qv::curwp->dot_offset};
}

inline Pos match_pos() {
  return {line_number(qv::matchline), qv::matchoff};
}

// Bells sent as the character 0x07 (the incremental search rings that way);
// they are counted here instead of landing in the screen grid.
inline int bells = 0;
inline void (*plain_put)(int) = nullptr;

// Counts bells sent as characters from now on.
inline void count_bells() {
  bells = 0;
  plain_put = qv::term.put_char;
  qv::term.put_char = [](int c) {
    if (c == 0x07) {
      ++bells;
    } else {
      plain_put(c);
    }
  };
}

// A full screen over a buffer of the lines, drawn once, with keys still to
// come from qvtest::type.
inline void search_screen(const std::vector<std::string>& lines, int modes = 0) {
  qv::editor_reset();
  install_memterm(24, 80);
  qv::vtinit();
  text_buffer(lines, 22);
  qv::curbp->modes = modes;
  count_bells();
  qv::sgarbf = qv::TRUE;
  qv::update(qv::FALSE);
}

// The editor as started, holding text (lines ended by "\n"), modes set, bells
// counted.
inline void editor_with(const std::string& text, int modes = 0) {
  start_editor();
  set_text(text);
  qv::curbp->modes = modes;
  count_bells();
  qv::update(qv::FALSE);
}

// What the message line showed when the first key was read: the prompt.
inline std::string prompt_seen;
inline int (*plain_read)() = nullptr;
inline int recording_read() {
  if (prompt_seen.empty()) prompt_seen = message();
  return plain_read();
}
inline void record_prompt() {
  prompt_seen.clear();
  if (qv::term.read_char != &recording_read) plain_read = qv::term.read_char;
  qv::term.read_char = &recording_read;
}

// Sets pat (and tap) as the prompt would, without the prompt.
inline void set_pattern(const std::string& p) {
  qv::strncpy(qv::pat, p.c_str(), qv::PAT_LEN - 1);
  qv::rvstrcpy(qv::tap, qv::pat);
  qv::matchlen = static_cast<int>(std::strlen(qv::pat));
}

}  // namespace qvtest
