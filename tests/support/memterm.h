// An in-memory terminal behind `term`: keys are queued in, output lands in a
// rows x cols grid (with the standout attribute per cell), and every byte sent
// through put_char is counted so tests can check how much the redisplay sends.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qvtest {

struct MemTerm {
  int rows = 24, cols = 80;
  int row = 0, col = 0;           // cursor
  bool standout = false;          // present standout state
  bool scroll_capable = true;     // whether term.scroll is set at open
  std::vector<std::string> grid;  // what the screen shows
  std::vector<std::string> attr;  // 'R' where a cell is in standout, ' ' elsewhere
  std::deque<int> keys;           // pending input characters
  std::string log;                // every operation, one letter each (m,c,e,E,b,r,s,f)
  long chars_out = 0;             // characters sent through put_char
  long moves = 0;                 // cursor moves
  int beeps = 0;
  bool opened = false;
};

extern MemTerm mem;

// Puts the in-memory terminal of the given size behind `term` (open is not called).
void install_memterm(int rows = 24, int cols = 80, bool can_scroll = true);
// Queues characters as if typed.
void type(const std::string& keys);
// Queues the keys of a key script, named as the editor prints them
// ("^X^F notes.txt RET", "abc ESC"; see support/keys.h). Defined in press.cpp.
void press(const std::string& script);
// The text of one screen row, trailing blanks kept.
std::string screen_row(int r);

}  // namespace qvtest
