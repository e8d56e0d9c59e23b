// Screen and terminal: the virtual and physical screen images and their
// minimal-update redisplay, the mode lines and the message line, and the
// terminal record `term` through which all terminal input and output goes.
// Tests put an in-memory terminal behind `term`.
#pragma once

#include <cstdint>

#include "core/core.h"

namespace qv {

struct terminal {
  int max_rows;                 // rows the screen images are allocated for
  int last_row;                 // index of the bottom (message) row
  int max_cols;                 // columns the screen images are allocated for
  int cols;                     // columns of the screen
  int margin;                   // columns an extended line keeps left of the cursor
  int shift_size;               // columns an extended line shifts by
  int32_t pause_count;          // fence display pause ($tpause)
  void (*open)();               // read the description, set sizes, raw mode
  void (*close)();              // leave the screen, restore the tty
  void (*key_open)();           // take the screen (ti)
  void (*key_close)();          // give the keyboard back
  int (*read_char)();           // one raw input character, 0..255
  void (*put_char)(int c);      // append one character to the output
  void (*flush)();              // write the output out
  void (*move)(int row, int col);  // move the cursor
  void (*erase_eol)();          // erase to end of line
  void (*erase_eop)();          // clear the whole screen
  void (*beep)();               // ring the bell
  void (*reverse)(int on);      // standout on or off
  int (*set_resolution)(const char* name);  // change resolution; TRUE
  void (*scroll)(int from, int to, int count);  // move rows; null when impossible
};

extern terminal term;           // the terminal in use

// Message line.
int mlwrite(const char* fmt, ...);   // formatted message on the bottom line
void mlforce(const char* text);      // message even when discmd is FALSE
void mlerase();                      // erase the message line

// ---- Used by the macro language ------------------------------------------------
int update(int force);          // brings the terminal up to date; TRUE
extern int scrollcount;         // $jump: lines a window jumps when dot leaves it
extern int flickcode;           // $flicker, stored only
extern char sres[];             // name of the screen resolution ($sres)
void spal(const char* pstr);    // changes the palette: does nothing here
int typahead();                 // TRUE when input characters are waiting

// ---- Commands (f: an argument was given, n: the count) ----
int upscreen(int f, int n);         // update-screen

}  // namespace qv
